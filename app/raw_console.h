#pragma once
// The raw frame console, group "发送信息": frames typed or loaded by the operator go to the
// reader as they are, once or repeatedly. No result report follows a send: the reply shows
// only in the exchange's trace lines of the USB debugging state.

#include <QGroupBox>

#include "app/continuous_loop.h"

class ErrorReporter;
class FileDialogs;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class RawConsole : public QGroupBox {
    Q_OBJECT
public:
    RawConsole(rfid::Session& session, FileDialogs& dialogs, ErrorReporter& errors,
               QWidget* parent = nullptr);

public slots:
    void Button3Click();  // 发送数据
    void Button6Click();  // 载入数据
    void Button5Click();  // 另存为
    void Button7Click();  // 清空发送框
    void CheckBox3Click();

private:
    QStringList consoleLines() const;

    rfid::Session& session_;
    FileDialogs& dialogs_;
    ErrorReporter& errors_;
    QPlainTextEdit* Memo1;
    QLineEdit* Edit6;
    QCheckBox* CheckBox3;
    QPushButton* Button3;
    QPushButton* Button6;
    QPushButton* Button5;
    QPushButton* Button7;
    ContinuousLoop autoSend_;
};
