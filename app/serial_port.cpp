#include "app/serial_port.h"

#include <QMetaObject>
#include <QSerialPortInfo>

#include "link/serial_receive.h"
#include "serial/port_lock.h"
#include "serial/serial_line.h"

SerialPort::SerialPort(rfid::Session& session, QObject* parent)
    : QObject(parent), session_(session) {}

SerialPort::~SerialPort() {
    // The reading ends with the window; what it still holds has nowhere to go, as the session
    // and the log are gone or going.
    if (line_) {
        line_->stop();
        reading_.join();
    }
}

void SerialPort::setCommName(const QString& name) {
    commName_ = name;
}

void SerialPort::setBaudRate(int rate) {
    baudRate_ = rate;
    if (line_) {
        line_->setBaudRate(rate);
    }
}

bool SerialPort::open(QString* error) {
    if (line_) {
        *error = QStringLiteral("串口 %1 已经打开").arg(commName_);
        return false;
    }
    std::string reason;
    line_ = rfid::serial::SerialLine::open(rfid::serial::devicePath(commName_.toStdString()),
                                           baudRate_, &reason);
    if (!line_) {
        *error =
            QStringLiteral("无法打开串口 %1：%2").arg(commName_, QString::fromStdString(reason));
        return false;
    }
    const quint64 opening = ++opening_;
    reading_ = std::thread([this, line = line_.get(), opening] {
        const std::optional<std::string> lost = line->run([this](rfid::SerialBlock block) {
            {
                const std::lock_guard<std::mutex> lock(blocksMutex_);
                blocks_.push_back(std::move(block));
            }
            QMetaObject::invokeMethod(this, &SerialPort::Comm1ReceiveData, Qt::QueuedConnection);
        });
        if (lost) {
            QMetaObject::invokeMethod(
                this,
                [this, opening, reason = QString::fromStdString(*lost)] {
                    portLost(opening, reason);
                },
                Qt::QueuedConnection);
        }
    });
    return true;
}

void SerialPort::close() {
    if (!line_) {
        return;
    }
    line_->stop();
    reading_.join();
    Comm1ReceiveData();
    receiver_.finish(session_);
    line_.reset();
}

void SerialPort::Comm1ReceiveData() {
    std::deque<rfid::SerialBlock> blocks;
    {
        const std::lock_guard<std::mutex> lock(blocksMutex_);
        blocks.swap(blocks_);
    }
    for (const rfid::SerialBlock& block : blocks) {
        receiver_.receive(session_, block.data(), block.size());
    }
}

void SerialPort::portLost(quint64 opening, const QString& reason) {
    if (opening != opening_ || !line_) {
        return;
    }
    // The reading thread has ended: it posted this as its last act.
    reading_.join();
    Comm1ReceiveData();
    receiver_.finish(session_);
    line_.reset();
    emit lost(reason);
}

QList<SerialPort::ListedPort> SerialPort::probe() {
    QList<ListedPort> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        ports.append(
            {info.portName(), rfid::serial::portHolder(info.systemLocation().toStdString())});
    }
    return ports;
}
