#pragma once
// The group "通讯信息": the serial port and baud rate lists, the reader address selector setadd
// whose entry goes into every frame, and the buttons that open and close the serial port.

#include <QGroupBox>
#include <QStringList>

#include "link/session.h"

class ErrorReporter;
class QComboBox;
class QPushButton;
class SerialPort;

class CommunicationGroup : public QGroupBox {
    Q_OBJECT
public:
    CommunicationGroup(rfid::Session& session, ErrorReporter& errors, QWidget* parent = nullptr);

    SerialPort& serialPort() const { return *Comm1; }

public slots:
    void Button1Click();  // COM打开
    void Button2Click();  // COM关闭
    void ComboBox1Change();
    void ComboBox2Change();
    // Lists the serial ports the system has, marking those another program holds, then
    // `alsoListed` (ports the system does not list, such as pseudo-terminals).
    void GetCom(const QStringList& alsoListed = {});

    // Entry n of setadd is the address n in hex; every later frame carries it.
    void selectAddressEntry(int entry);

private:
    rfid::Session& session_;
    ErrorReporter& errors_;
    SerialPort* Comm1;
    QComboBox* ComboBox1;
    QComboBox* ComboBox2;
    QComboBox* setadd;
    QPushButton* Button1;
    QPushButton* Button2;
};
