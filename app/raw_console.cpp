#include "app/raw_console.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <optional>
#include <string>

#include "app/saving/streamed_save.h"
#include "link/whole_number.h"
#include "ui/dialogs.h"
#include "ui/error_reporter.h"
#include "ui/named_widget.h"

RawConsole::RawConsole(rfid::Session& session, Dialogs& dialogs, ErrorReporter& errors,
                       QWidget* parent)
    : QGroupBox(QStringLiteral("发送信息"), parent),
      session_(session),
      dialogs_(dialogs),
      errors_(errors),
      Memo1(named<QPlainTextEdit>("Memo1", QStringLiteral("AA 00 03 85 01 78 ff BB"), this)),
      Edit6(named<QLineEdit>("Edit6", QStringLiteral("1000"), this)),
      CheckBox3(named<QCheckBox>("CheckBox3", QStringLiteral("自动发送"), this)),
      Button3(named<QPushButton>("Button3", QStringLiteral("发送数据"), this)),
      Button6(named<QPushButton>("Button6", QStringLiteral("载入数据"), this)),
      Button5(named<QPushButton>("Button5", QStringLiteral("另存为"), this)),
      Button7(named<QPushButton>("Button7", QStringLiteral("清空发送框"), this)),
      autoSend_(session, errors, {CheckBox3, Edit6, {{Button3, LoopWait::Delay, 0}}}) {
    setObjectName("GroupBox5");
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setMinimumHeight(60);
    Edit6->setMaximumWidth(70);

    auto* period = new QHBoxLayout;
    period->addWidget(new QLabel(QStringLiteral("周期："), this));
    period->addWidget(Edit6);
    period->addWidget(new QLabel(QStringLiteral("毫秒      "), this));
    period->addWidget(CheckBox3);
    period->addStretch();

    auto* buttons = new QHBoxLayout;
    for (QPushButton* each : {Button3, Button6, Button5, Button7}) {
        buttons->addWidget(each);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Memo1);
    layout->addLayout(period);
    layout->addLayout(buttons);

    connect(Button3, &QPushButton::clicked, this, &RawConsole::Button3Click);
    connect(Button6, &QPushButton::clicked, this, &RawConsole::Button6Click);
    connect(Button5, &QPushButton::clicked, this, &RawConsole::Button5Click);
    connect(Button7, &QPushButton::clicked, this, &RawConsole::Button7Click);
    connect(CheckBox3, &QCheckBox::clicked, this, &RawConsole::CheckBox3Click);
}

QStringList RawConsole::consoleLines() const {
    QStringList lines;
    if (Memo1->document()->isEmpty()) {
        return lines;
    }
    for (QTextBlock block = Memo1->document()->begin(); block.isValid(); block = block.next()) {
        lines.append(block.text());
    }
    return lines;
}

void RawConsole::Button3Click() {
    QString frame;
    for (const QString& line : consoleLines()) {
        frame += line + QStringLiteral("\r\n");
    }
    session_.SendHex(frame.toStdString());
    const QString periodText = Edit6->text();
    const std::optional<int> period = rfid::readWholeNumber(periodText.toStdString());
    if (!period) {
        errors_.report(notWholeNumberMessage(periodText));
        return;
    }
    session_.Delayy(*period);
}

void RawConsole::Button6Click() {
    const std::optional<QString> path = dialogs_.openFile(this, QStringLiteral("载入数据！"), {});
    if (!path) {
        return;
    }
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly)) {
        errors_.report(QStringLiteral("无法读取文件 %1：%2").arg(*path, file.errorString()));
        return;
    }
    // Frames are short; a file this large is not a console file, and would only freeze the box.
    if (file.size() > kLargestConsoleFile) {
        errors_.report(QStringLiteral("无法读取文件 %1：文件太大（%L2 字节，最多 %L3 字节）")
                           .arg(*path)
                           .arg(file.size())
                           .arg(kLargestConsoleFile));
        return;
    }
    const QByteArray content = file.read(kLargestConsoleFile);
    if (file.error() != QFileDevice::NoError) {
        errors_.report(QStringLiteral("无法读取文件 %1：%2").arg(*path, file.errorString()));
        return;
    }
    const rfid::ConsoleText text =
        rfid::decodeConsoleFile(std::string_view(content.constData(), content.size()));
    QStringList lines = QString::fromStdString(text.utf8).split(QLatin1Char('\n'));
    // A final line break ends the last line; it does not start another one.
    if (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast();
    }
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r'))) {
            line.chop(1);
        }
    }
    Memo1->setPlainText(lines.join(QLatin1Char('\n')));
    encoding_ = text.encoding;
}

void RawConsole::Button5Click() {
    const std::optional<QString> path = dialogs_.saveFile(this, kSaveTitle, kTextFileFilter);
    if (!path) {
        return;
    }
    std::string content;
    for (const QString& line : consoleLines()) {
        content += line.toStdString() + "\r\n";
    }
    content = rfid::encodeConsoleFile(content, encoding_);
    QString error;
    const auto write = [&content](const WriteBytes& writeBytes) { return writeBytes(content); };
    if (saveStreamed(*path, write, &error) != SaveResult::Saved) {
        errors_.report(error);
    }
}

void RawConsole::Button7Click() {
    Memo1->clear();
    encoding_ = rfid::ConsoleEncoding::Utf8;
}

void RawConsole::CheckBox3Click() {
    autoSend_.run();
}
