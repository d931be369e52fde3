#pragma once
// The raw frame console, group "发送信息": frames typed or loaded by the operator go to the
// reader as they are, once or repeatedly. No result report follows a send: the reply shows
// only in the exchange's trace lines of the USB debugging state.

#include <QGroupBox>

#include "app/console_text.h"
#include "ui/continuous_loop.h"

class ErrorReporter;
class Dialogs;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// Console files hold a few frames; larger files are refused rather than loaded.
inline constexpr qint64 kLargestConsoleFile = 4 << 20;

class RawConsole : public QGroupBox {
    Q_OBJECT
public:
    RawConsole(rfid::Session& session, Dialogs& dialogs, ErrorReporter& errors,
               QWidget* parent = nullptr);

    // CheckBox3 "自动发送", which a page change by the operator clears.
    QCheckBox* autoSendBox() const { return CheckBox3; }

public slots:
    void Button3Click();  // 发送数据
    void Button6Click();  // 载入数据
    void Button5Click();  // 另存为
    void Button7Click();  // 清空发送框
    void CheckBox3Click();

private:
    QStringList consoleLines() const;

    rfid::Session& session_;
    Dialogs& dialogs_;
    ErrorReporter& errors_;
    QPlainTextEdit* Memo1;
    QLineEdit* Edit6;
    QCheckBox* CheckBox3;
    QPushButton* Button3;
    QPushButton* Button6;
    QPushButton* Button5;
    QPushButton* Button7;
    ContinuousLoop autoSend_;
    // What the loaded file was written in, so that it is saved back the same; new text is UTF-8.
    rfid::ConsoleEncoding encoding_ = rfid::ConsoleEncoding::Utf8;
};
