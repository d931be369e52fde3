#include "app/serial_port.h"

#include <QMetaObject>
#include <QSerialPortInfo>
#include <chrono>
#include <string>

#include "link/serial_receive.h"
#include "serial/port_lock.h"
#include "serial/serial_line.h"

namespace {

// Drops that stop for this long end a flood: its line is said then.
constexpr std::chrono::milliseconds kFloodOver{1000};

// The port's reasons are the serial line's English, which scripts of rfidctl read too; the
// window's dialogs lead them with its own words: "串口不存在（no such port）".
QString reasonText(const std::string& reason) {
    return QStringLiteral("%1（%2）")
        .arg(QString::fromStdString(rfid::serial::reasonLead(reason)),
             QString::fromStdString(reason));
}

std::int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

SerialPort::SerialPort(rfid::Session& session, QObject* parent)
    : QObject(parent), session_(session) {
    dropsStopped_.setSingleShot(true);
    dropsStopped_.setInterval(kFloodOver);
    connect(&dropsStopped_, &QTimer::timeout, this, [this] {
        Comm1ReceiveData();
        if (!dropsStopped_.isActive()) {
            sayDropped();
        }
    });
}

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
        *error = QStringLiteral("无法打开串口 %1：%2").arg(commName_, reasonText(reason));
        return false;
    }
    const quint64 opening = ++opening_;
    handOff_.restart();
    reading_ = std::thread([this, line = line_.get(), opening] {
        const std::optional<std::string> lost = line->run([this](rfid::SerialBlock block) {
            // One wake-up at a time is on its way: a flood cannot fill the event queue.
            if (handOff_.put(std::move(block), nowMs())) {
                QMetaObject::invokeMethod(this, &SerialPort::Comm1ReceiveData,
                                          Qt::QueuedConnection);
            }
        });
        if (lost) {
            QMetaObject::invokeMethod(
                this, [this, opening, reason = reasonText(*lost)] { portLost(opening, reason); },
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
    finishReceiving();
}

std::uint64_t SerialPort::bytesRead() const {
    return line_ ? line_->bytesRead() : 0;
}

void SerialPort::Comm1ReceiveData() {
    rfid::SerialHandOff::Taken taken = handOff_.take();
    for (const rfid::HandedBlock& handed : taken.blocks) {
        if (handed.afterGap) {
            // A message cut by the gap is reported as cut, never completed by bytes that came
            // after the dropped ones.
            receiver_.finish(session_);
        }
        receiver_.receive(session_, handed.block.data(), handed.block.size());
    }
    if (taken.droppedBytes > 0) {
        droppedUnsaid_ += taken.droppedBytes;
        dropsStopped_.start();
    }
}

void SerialPort::finishReceiving() {
    Comm1ReceiveData();
    receiver_.finish(session_);
    dropsStopped_.stop();
    sayDropped();
    line_.reset();
}

void SerialPort::sayDropped() {
    if (droppedUnsaid_ == 0) {
        return;
    }
    session_.addLine("串口数据来得太快，已丢弃 " + std::to_string(droppedUnsaid_) + " 字节");
    droppedUnsaid_ = 0;
}

void SerialPort::portLost(quint64 opening, const QString& reason) {
    if (opening != opening_ || !line_) {
        return;
    }
    // The reading thread has ended: it posted this as its last act.
    reading_.join();
    finishReceiving();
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
