#pragma once
// The page "系统命令": the reader's own configuration commands, and the wait-time field that
// paces every continuous loop. Fields are sent as typed; the reader judges them.

#include <QWidget>

#include "link/session.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

class SystemCommandsPage : public QWidget {
    Q_OBJECT
public:
    explicit SystemCommandsPage(rfid::Session& session, QWidget* parent = nullptr);

    // Edit22: always a whole number of milliseconds, zero or more.
    QLineEdit* waitTimeField() const { return Edit22; }

public slots:
    void Button12Click();  // baud rate
    void Button4Click();   // read address
    void Button11Click();  // set address
    void Button14Click();  // read serial number
    void Button13Click();  // set serial number
    void Button20Click();  // LED
    void Button23Click();  // LED-R
    void Button21Click();  // buzzer
    void Button52Click();  // active reading
    void Button53Click();  // passive reading
    void Edit22Change();

private:
    rfid::Session& session_;
    QGroupBox* GroupBox3;
    QGroupBox* GroupBox11;
    QComboBox* ComboBox5;
    QLineEdit* Edit4;
    QLineEdit* Edit9;
    QLineEdit* Edit30;
    QLineEdit* Edit31;
    QLineEdit* Edit11;
    QLineEdit* Edit12;
    QLineEdit* Edit33;
    QLineEdit* Edit34;
    QLineEdit* Edit22;
    QPushButton* Button12;
    QPushButton* Button4;
    QPushButton* Button11;
    QPushButton* Button14;
    QPushButton* Button13;
    QPushButton* Button20;
    QPushButton* Button23;
    QPushButton* Button21;
    QPushButton* Button52;
    QPushButton* Button53;
};
