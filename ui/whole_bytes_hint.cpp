#include "ui/whole_bytes_hint.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>

namespace {

const char* const kNumberField = "rfidNumberField";
const char* const kOwnToolTip = "rfidOwnToolTip";
constexpr int kShownCharacters = 5;

bool isHexDigit(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

bool holdsWholeBytes(const QString& text) {
    static const QRegularExpression bytes(QStringLiteral("^\\s*([0-9A-Fa-f]{2}\\s*)+$"));
    return bytes.match(text).hasMatch();
}

// A red frame drawn over a field, letting the mouse through to it.
class RedFrame final : public QWidget {
public:
    explicit RedFrame(QWidget* field) : QWidget(field) {
        setObjectName("NotWholeBytesFrame");
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(QPen(QColor(0xd0, 0x00, 0x00), 2));
        painter.drawRect(rect().adjusted(1, 1, -1, -1));
    }
};

// Keeps the frame over the field and follows the field's text.
class HexFieldWatch final : public QObject {
public:
    HexFieldWatch(QLineEdit* edit, QWidget* shown)
        : QObject(edit), edit_(edit), shown_(shown), frame_(new RedFrame(shown)) {
        shown_->setProperty(kOwnToolTip, shown_->toolTip());
        shown_->installEventFilter(this);
        connect(edit, &QLineEdit::textChanged, this, [this] { follow(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == shown_ && event->type() == QEvent::Resize) {
            frame_->setGeometry(shown_->rect());
        }
        return false;
    }

private:
    void follow() {
        const QString reason = notWholeBytesReason(edit_->text());
        const QString own = shown_->property(kOwnToolTip).toString();
        if (reason.isEmpty()) {
            frame_->hide();
            shown_->setToolTip(own);
            return;
        }
        frame_->setGeometry(shown_->rect());
        frame_->raise();
        frame_->show();
        shown_->setToolTip(own.isEmpty() ? reason : own + QLatin1Char('\n') + reason);
    }

    QLineEdit* edit_;
    QWidget* shown_;
    RedFrame* frame_;
};

}  // namespace

void watchHexFields(QWidget* root) {
    for (QLineEdit* edit : root->findChildren<QLineEdit*>()) {
        auto* list = qobject_cast<QComboBox*>(edit->parentWidget());
        QWidget* shown = edit;
        if (list != nullptr && list->lineEdit() == edit) {
            shown = list;
        }
        if (edit->isReadOnly() || shown->property(kNumberField).toBool() ||
            !holdsWholeBytes(edit->text())) {
            continue;
        }
        new HexFieldWatch(edit, shown);
    }
}

void markNumberField(QWidget* field) {
    field->setProperty(kNumberField, true);
}

QString notWholeBytesReason(const QString& text) {
    int digits = 0;
    QString others;
    for (const QChar c : text) {
        if (isHexDigit(c)) {
            ++digits;
        } else if (!c.isSpace() && !others.contains(c) && others.size() < kShownCharacters) {
            others.append(c);
        }
    }
    if (others.isEmpty() && digits % 2 == 0) {
        return {};
    }
    const QString example = digits == 1 && others.isEmpty() ? QStringLiteral("0") + text.trimmed()
                                                            : QStringLiteral("08");
    QStringList lines;
    lines.append(QStringLiteral("此栏为“%1”：%2 位十六进制数字%3，不是整字节。")
                     .arg(text.left(64))
                     .arg(digits)
                     .arg(others.isEmpty()
                              ? QString()
                              : QStringLiteral("，另有非十六进制字符“%1”").arg(others)));
    lines.append(
        QStringLiteral("仍按原样发送：非十六进制字符被去掉，单个数字使帧中其后的数字都错位，读卡器"
                       "多半答“通讯错误”。"));
    lines.append(
        QStringLiteral("一个字节是两位十六进制数字，如“%1”；几个字节之间可加空格，如“FF FF FF”。")
            .arg(example));
    return lines.join(QLatin1Char('\n'));
}
