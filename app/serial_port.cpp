#include "app/serial_port.h"

#include <QSerialPortInfo>

#include "link/serial_receive.h"

SerialPort::SerialPort(rfid::Session& session, QObject* parent)
    : QObject(parent), session_(session) {
    Comm1.setObjectName("Comm1");
    Comm1.setPortName(commName_);
    Comm1.setBaudRate(QSerialPort::Baud9600);
    Comm1.setDataBits(QSerialPort::Data8);
    Comm1.setParity(QSerialPort::NoParity);
    Comm1.setStopBits(QSerialPort::OneStop);
    Comm1.setFlowControl(QSerialPort::NoFlowControl);
    connect(&Comm1, &QSerialPort::readyRead, this, &SerialPort::Comm1ReceiveData);
    // A port that goes away may report read errors in a tight loop rather than a resource
    // error; both mean the port is lost.
    connect(&Comm1, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
        if ((error == QSerialPort::ResourceError || error == QSerialPort::ReadError) &&
            Comm1.isOpen()) {
            const QString reason = Comm1.errorString();
            Comm1.close();
            emit lost(reason);
        }
    });
}

void SerialPort::setCommName(const QString& name) {
    commName_ = name;
    Comm1.setPortName(name);
}

void SerialPort::setBaudRate(int rate) {
    Comm1.setBaudRate(rate);
}

bool SerialPort::open(QString* error) {
    if (Comm1.isOpen()) {
        *error = QStringLiteral("串口 %1 已经打开").arg(commName_);
        return false;
    }
    if (!Comm1.open(QIODevice::ReadWrite)) {
        *error = QStringLiteral("无法打开串口 %1：%2").arg(commName_, Comm1.errorString());
        return false;
    }
    Comm1.setDataTerminalReady(true);
    Comm1.setRequestToSend(true);
    return true;
}

void SerialPort::close() {
    if (Comm1.isOpen()) {
        Comm1.close();
    }
}

void SerialPort::Comm1ReceiveData() {
    const QByteArray block = Comm1.readAll();
    rfid::receiveSerialBytes(session_, reinterpret_cast<const std::uint8_t*>(block.constData()),
                             static_cast<std::size_t>(block.size()));
}

QStringList SerialPort::probe() {
    QStringList names;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        names.append(info.portName());
    }
    return names;
}
