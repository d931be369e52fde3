#pragma once
// The serial port Comm1: 8 data bits, no parity, one stop bit, DTR and RTS on, no flow
// control. It only listens; every block it receives goes to the session's serial receive path
// on the user-interface thread.

#include <QObject>
#include <QSerialPort>

#include "link/session.h"

class SerialPort : public QObject {
    Q_OBJECT
public:
    explicit SerialPort(rfid::Session& session, QObject* parent = nullptr);

    // A name as listed ("ttyUSB0") or a device path ("/dev/pts/3").
    void setCommName(const QString& name);
    QString commName() const { return commName_; }
    // Applied at once when the port is open.
    void setBaudRate(int rate);
    int baudRate() const { return Comm1.baudRate(); }

    // False with the reason in `error` when the port cannot be opened (missing, busy, already
    // open).
    bool open(QString* error);
    // Nothing happens when the port is closed.
    void close();
    bool isOpen() const { return Comm1.isOpen(); }

    // The serial ports the system has now. They are listed, not opened: opening a port raises
    // DTR, which resets some attached devices, and the program runs this at every start.
    static QStringList probe();

signals:
    // The port went away while open (a device unplugged); it has been closed.
    void lost(const QString& reason);

private:
    void Comm1ReceiveData();

    rfid::Session& session_;
    QSerialPort Comm1;
    QString commName_ = QStringLiteral("COM1");
};
