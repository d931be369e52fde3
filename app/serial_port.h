#pragma once
// The serial port Comm1: 8 data bits, no parity, one stop bit, DTR and RTS on, no flow
// control. It only listens. A thread of its own reads the port and gathers the bytes into
// blocks (a block ends once no byte has come for 100 ms, or at 2048 bytes), so that where a
// block ends follows the line's timing however busy the window is. Each block goes to the
// session's serial receive path on the user-interface thread, in arrival order.
//
// A peer that floods the port cannot make the window hold or show without bound: the blocks
// waiting for the window, and the rate at which they reach it, are bounded (SerialHandOff).
// What is dropped is counted and said once in the log, when the flood is over or the port
// closes; however much came, closing takes only the few blocks still waiting.

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <memory>
#include <thread>

#include "link/serial_blocks.h"
#include "link/serial_hand_off.h"
#include "link/serial_receive.h"
#include "link/session.h"

namespace rfid::serial {
class SerialLine;
}

class SerialPort : public QObject {
    Q_OBJECT
public:
    explicit SerialPort(rfid::Session& session, QObject* parent = nullptr);
    // Ends the reading of an open port; blocks not yet handed over are dropped, since the
    // window they would go to is being destroyed (closing the window closes the port first).
    ~SerialPort() override;

    // A name as listed ("ttyUSB0") or a device path ("/dev/pts/3").
    void setCommName(const QString& name);
    QString commName() const { return commName_; }
    // Applied at once when the port is open.
    void setBaudRate(int rate);
    int baudRate() const { return baudRate_; }

    // False with the reason in `error` when the port cannot be opened (missing, held by another
    // program, not a serial port, already open).
    bool open(QString* error);
    // Hands the blocks waiting and the one still being gathered (as far as the hand-off's bounds
    // let them through) to the receive path, says what was dropped, and closes: nothing is
    // delivered afterwards. Nothing happens when the port is closed.
    void close();
    bool isOpen() const { return line_ != nullptr; }

    // Bytes of the blocks the port has ended since it was opened, dropped ones included. Safe
    // from any thread.
    std::uint64_t bytesEnded() const { return handOff_.bytesPut(); }
    // Bytes read from the open port, those of the block still being gathered included; 0 when
    // the port is closed.
    std::uint64_t bytesRead() const;

    struct ListedPort {
        QString name;     // "ttyUSB0"
        qint64 holder{};  // the process of another program that holds the port, or 0
    };
    // The serial ports the system has now, and which of them another program holds by a lock
    // file. They are listed, not opened: opening a port raises DTR, which resets some attached
    // devices, and the program runs this at every start.
    static QList<ListedPort> probe();

signals:
    // The port went away while open (a device unplugged, the other end gone); what it had
    // received has been delivered and it has been closed. Said once per opening.
    void lost(const QString& reason);

private:
    // The blocks the reading thread has handed over, in order.
    void Comm1ReceiveData();
    void portLost(quint64 opening, const QString& reason);
    // Takes what waits, says what was dropped, and ends the receiving.
    void finishReceiving();
    void sayDropped();

    rfid::Session& session_;
    QString commName_ = QStringLiteral("COM1");
    int baudRate_ = 9600;
    std::unique_ptr<rfid::serial::SerialLine> line_;
    std::thread reading_;
    // Counts the openings, so that news of a loss that comes after the port was closed and
    // opened again is not taken for the new opening.
    quint64 opening_ = 0;
    rfid::SerialHandOff handOff_;
    rfid::SerialReceiver receiver_;
    // Bytes dropped since the last line that said so; said once the drops have stopped for
    // the timer's interval, so that one flood gets one line.
    std::uint64_t droppedUnsaid_ = 0;
    QTimer dropsStopped_;
};
