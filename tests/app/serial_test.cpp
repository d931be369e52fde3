// The serial receive path: blocks of bytes traced, appended to ReceivedHex and recognised as
// card detections; the port opened, closed and lost, on pseudo-terminals standing in for the
// reader's serial line, most of them played by rfidsim-serial at the pace of a real line.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <time.h>
#include <unistd.h>

#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <thread>

#include "app/communication_group.h"
#include "app/serial_port.h"
#include "link/serial_blocks.h"
#include "link/serial_hand_off.h"
#include "link/serial_receive.h"
#include "support/child_process.h"
#include "support/line_flood.h"
#include "tests/app/window_fixture.h"

using apptest::WindowFixture;
using rfid::testing::SerialReaderProcess;

namespace {

void receive(rfid::SerialReceiver& receiver, rfid::Session& session, const QByteArray& block) {
    receiver.receive(session, reinterpret_cast<const std::uint8_t*>(block.constData()),
                     static_cast<std::size_t>(block.size()));
}

// The reader's end of a serial line; the program opens the other end by its path.
struct PseudoTerminal {
    PseudoTerminal() {
        char name[128] = {};
        if (openpty(&reader, &program, name, nullptr, nullptr) == 0) {
            path = QString::fromLocal8Bit(name);
        }
    }
    ~PseudoTerminal() {
        closeReader();
        if (program >= 0) {
            ::close(program);
        }
    }
    void send(const QByteArray& bytes) const {
        QCOMPARE(::write(reader, bytes.constData(), bytes.size()), ssize_t(bytes.size()));
    }
    void closeReader() {
        if (reader >= 0) {
            ::close(reader);
            reader = -1;
        }
    }
    int reader = -1;
    int program = -1;
    QString path;
};

// The log lines of one card detection.
QStringList detected(const char* firstLine, const QString& secondLine) {
    return {QString::fromUtf8(firstLine), secondLine, ""};
}

QStringList s50(const char* id) {
    return detected("检测到S50/S70卡", QStringLiteral("卡的ID号码为： ") + QLatin1String(id));
}

QString traceOf55(int count) {
    return QStringLiteral(" 55").repeated(count);
}

// Opens the port at `path` through the port list, as the operator would.
void openPort(WindowFixture& f, const QString& path) {
    auto* ports = f.find<QComboBox>("ComboBox1");
    ports->addItem(path);
    ports->setCurrentIndex(ports->count() - 1);
    f.find<CommunicationGroup>("GroupBox1")->ComboBox1Change();
}

// Waits, taking no event (the window held up, as by a long call), until `done` says so.
bool heldUntil(const std::function<bool()>& done) {
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < 30000) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

// Held up until the port has ended blocks of `bytes` bytes in all, or more.
bool blocksEnded(const SerialPort& port, std::uint64_t bytes) {
    return heldUntil([&] { return port.bytesEnded() >= bytes; });
}

const QString kDroppedStart = QStringLiteral("串口数据来得太快，已丢弃 ");

// The log's lines that say what was dropped, and the bytes each gives.
QList<std::uint64_t> droppedSaid(const QStringList& log) {
    QList<std::uint64_t> said;
    for (const QString& line : log) {
        if (line.startsWith(kDroppedStart)) {
            said.append(line.mid(kDroppedStart.size()).section(' ', 0, 0).toULongLong());
        }
    }
    return said;
}

std::chrono::milliseconds processCpuTime() {
    timespec time{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return std::chrono::milliseconds(time.tv_sec * 1000 + time.tv_nsec / 1000000);
}

}  // namespace

class SerialTest : public QObject {
    Q_OBJECT
private slots:
    void receivePath_data();
    void receivePath();
    void openReceiveAndClose();
    void openFailureLeavesPortClosed();
    void closingAPortNeverOpened();
    void readerOnTheLine_data();
    void readerOnTheLine();
    void burstComesInBlocksOfTheLimit();
    void floodIsBoundedAndItsDropsSaidOnce();
    void closingDuringAFloodTakesOnlyWhatWaits();
    void dropsOfEveryTakeAreSaidTogether();
    void messageCutByDroppedBlocksIsNotCompleted();
    void blocksFollowTheLineWhileTheWindowIsBusy();
    void closingDeliversTheBlockInProgress();
    void lostPortIsReportedOnceAndClosed();
    void portHeldElsewhereIsRefused();
    void probedListShowsNoChoice();
    void givenPortIsListedAndOpensWhenChosen();
    void windowDestroyedWhileABlockIsGathered();
};

void SerialTest::receivePath_data() {
    QTest::addColumn<QString>("handler");
    QTest::addColumn<QList<QByteArray>>("blocks");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QString>("received");
    QTest::newRow("S50 in one block")
        << "N8Click" << QList<QByteArray>{QByteArray::fromHex("000112345678")}
        << QStringList{"检测到S50/S70卡", "卡的ID号码为： 12345678", ""} << "";
    // A message cut across two blocks is joined with its rest.
    QTest::newRow("S50 split") << "N8Click"
                               << QList<QByteArray>{QByteArray::fromHex("000112"),
                                                    QByteArray::fromHex("345678")}
                               << QStringList{"检测到S50/S70卡", "卡的ID号码为： 12345678", ""}
                               << "";
    QTest::newRow("two messages in one block")
        << "N8Click" << QList<QByteArray>{QByteArray::fromHex("000112345678000312345678")}
        << QStringList{"检测到S50/S70卡",     "卡的ID号码为： 12345678", "",
                       "检测到ISO 14443 B卡", "卡的ID号码为： 12345678", ""}
        << "";
    // The byte after a whole message waits as the start of the next one.
    QTest::newRow("Ultralight, a byte after its 14 digits")
        << "N8Click" << QList<QByteArray>{QByteArray::fromHex("00020102030405060708")}
        << QStringList{"检测到Ultralight/desfire卡", "卡的ID号码为： 01020304050607", ""} << "08";
    QTest::newRow("type B") << "N8Click" << QList<QByteArray>{QByteArray::fromHex("0003A1B2C3D4")}
                            << QStringList{"检测到ISO 14443 B卡", "卡的ID号码为： A1B2C3D4", ""}
                            << "";
    QTest::newRow("identity card")
        << "N8Click" << QList<QByteArray>{QByteArray::fromHex("00041122334455667788")}
        << QStringList{"中华人民共和国第二代身份证..", "身份证卡的ID号码为： 1122334455667788", ""}
        << "";
    QTest::newRow("ISO15693") << "N8Click"
                              << QList<QByteArray>{QByteArray::fromHex("0005E004010000000001")}
                              << QStringList{"检测到ISO 15693卡", "卡的ID号码为： E004010000000001",
                                             ""}
                              << "";
    // A code that names no card is data, and the next block starts afresh.
    QTest::newRow("unknown type shown as data")
        << "N8Click" << QList<QByteArray>{QByteArray::fromHex("0006"), QByteArray::fromHex("01")}
        << QStringList{"收到的数据： 00 06"} << "01";
    QTest::newRow("too short to hold a type")
        << "N8Click" << QList<QByteArray>{QByteArray::fromHex("00")} << QStringList{""} << "00";
    QTest::newRow("debugging trace")
        << "N7Click" << QList<QByteArray>{QByteArray::fromHex("AA00"), QByteArray::fromHex("01")}
        << QStringList{" AA 00", " 01"} << "AA0001";
    QTest::newRow("read/write state only collects")
        << "N6Click" << QList<QByteArray>{QByteArray::fromHex("000112345678")} << QStringList{""}
        << "000112345678";
}

void SerialTest::receivePath() {
    QFETCH(QString, handler);
    QFETCH(QList<QByteArray>, blocks);
    QFETCH(QStringList, log);
    QFETCH(QString, received);
    WindowFixture f;
    rfid::SerialReceiver receiver;
    QVERIFY(QMetaObject::invokeMethod(f.window.get(), handler.toLatin1().constData()));
    for (const QByteArray& block : blocks) {
        receive(receiver, f.window->session(), block);
    }
    QCOMPARE(f.log(), log);
    QCOMPARE(QString::fromStdString(f.window->session().ReceivedHex), received);
}

void SerialTest::openReceiveAndClose() {
    PseudoTerminal line;
    QVERIFY(!line.path.isEmpty());
    WindowFixture f;
    f.window->N8Click();
    auto* ports = f.find<QComboBox>("ComboBox1");
    ports->addItem(line.path);
    ports->setCurrentIndex(0);
    f.find<CommunicationGroup>("GroupBox1")->ComboBox1Change();
    QVERIFY2(f.errors.messages.isEmpty(), qPrintable(f.errors.messages.join('\n')));
    QVERIFY(!f.find<QPushButton>("Button1")->isEnabled());
    QVERIFY(f.find<QPushButton>("Button2")->isEnabled());

    line.send(QByteArray::fromHex("000112345678"));
    QTRY_COMPARE(f.log(), (QStringList{"检测到S50/S70卡", "卡的ID号码为： 12345678", ""}));

    f.find<QPushButton>("Button2")->click();
    QVERIFY(!f.find<CommunicationGroup>("GroupBox1")->serialPort().isOpen());
    QVERIFY(f.find<QPushButton>("Button1")->isEnabled());
    QVERIFY(!f.find<QPushButton>("Button2")->isEnabled());

    // A new baud rate reopens the port.
    auto* rates = f.find<QComboBox>("ComboBox2");
    rates->setCurrentIndex(4);
    f.find<CommunicationGroup>("GroupBox1")->ComboBox2Change();
    QVERIFY(f.find<CommunicationGroup>("GroupBox1")->serialPort().isOpen());
    QCOMPARE(f.find<CommunicationGroup>("GroupBox1")->serialPort().baudRate(), 115200);
    QVERIFY(f.errors.messages.isEmpty());

    // Closing the window closes the port.
    f.window->close();
    QVERIFY(!f.find<CommunicationGroup>("GroupBox1")->serialPort().isOpen());
}

void SerialTest::openFailureLeavesPortClosed() {
    WindowFixture f;
    auto* ports = f.find<QComboBox>("ComboBox1");
    ports->addItem("/dev/no-such-serial-port");
    ports->setCurrentIndex(0);
    // The list change closes (which succeeds) and reopens (which fails).
    f.find<CommunicationGroup>("GroupBox1")->ComboBox1Change();
    QCOMPARE(f.errors.messages.size(), 1);
    // The line's reason, led by the window's words for it.
    QCOMPARE(f.errors.messages[0],
             QStringLiteral("无法打开串口 /dev/no-such-serial-port：串口不存在（no such port）"));
    QVERIFY(f.find<QPushButton>("Button1")->isEnabled());
    QVERIFY(!f.find<QPushButton>("Button2")->isEnabled());

    // "COM打开" alone leaves the buttons as they were.
    f.find<QPushButton>("Button2")->setEnabled(true);
    f.find<QPushButton>("Button1")->click();
    QCOMPARE(f.errors.messages.size(), 2);
    QVERIFY(f.find<QPushButton>("Button1")->isEnabled());
    QVERIFY(f.find<QPushButton>("Button2")->isEnabled());
}

void SerialTest::closingAPortNeverOpened() {
    WindowFixture f;
    QVERIFY(f.find<QPushButton>("Button1")->isEnabled());
    QVERIFY(f.find<QPushButton>("Button2")->isEnabled());
    f.find<QPushButton>("Button2")->click();
    QVERIFY(f.errors.messages.isEmpty());
    QVERIFY(f.find<QPushButton>("Button1")->isEnabled());
    QVERIFY(!f.find<QPushButton>("Button2")->isEnabled());
}

// Steps the test takes on the line: "hex:…" writes the bytes at once, "paced:…" one a
// millisecond as a slow line brings them, and "ended" waits until the port has ended the block
// of everything written so far (no byte came for the idle time), so that what follows starts a
// block of its own however late the machine lets the port's thread look.
void SerialTest::readerOnTheLine_data() {
    QTest::addColumn<QString>("handler");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("log");
    QTest::newRow("a message one byte a millisecond is one card")
        << "N8Click" << QStringList{"paced:000112345678"} << s50("12345678");
    QTest::newRow("noise, then a whole message")
        << "N8Click" << QStringList{"hex:FFFFFF", "ended", "hex:000112345678"}
        << QStringList{"收到的数据： FF FF FF"} + s50("12345678");
    QTest::newRow("two messages in blocks of their own")
        << "N8Click" << QStringList{"hex:000111111111", "ended", "hex:000122222222"}
        << s50("11111111") + s50("22222222");
    // A message cut across blocks is joined with its rest.
    QTest::newRow("a message split in two, then a whole one")
        << "N8Click"
        << QStringList{"hex:000112", "ended", "hex:345678", "ended", "hex:000112345678"}
        << s50("12345678") + s50("12345678");
    QTest::newRow("identity card")
        << "N8Click" << QStringList{"paced:00041122334455667788"}
        << detected("中华人民共和国第二代身份证..",
                    QStringLiteral("身份证卡的ID号码为： 1122334455667788"));
    QTest::newRow("debugging trace, a block each")
        << "N7Click" << QStringList{"hex:AA00", "ended", "hex:01"} << QStringList{" AA 00", " 01"};
}

void SerialTest::readerOnTheLine() {
    QFETCH(QString, handler);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, log);
    PseudoTerminal line;
    QVERIFY(!line.path.isEmpty());
    WindowFixture f;
    QVERIFY(QMetaObject::invokeMethod(f.window.get(), handler.toLatin1().constData()));
    openPort(f, line.path);
    QVERIFY2(f.errors.messages.isEmpty(), qPrintable(f.errors.messages.join('\n')));
    const SerialPort& port = f.find<CommunicationGroup>("GroupBox1")->serialPort();
    std::uint64_t sent = 0;
    for (const QString& step : steps) {
        const QByteArray bytes = QByteArray::fromHex(step.section(':', 1).toLatin1());
        if (step.startsWith("hex:")) {
            line.send(bytes);
        } else if (step.startsWith("paced:")) {
            for (const char byte : bytes) {
                line.send(QByteArray(1, byte));
                QTest::qWait(1);
            }
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(port.bytesEnded(), sent, 10000);
        }
        sent += std::uint64_t(bytes.size());
    }
    QTRY_COMPARE_WITH_TIMEOUT(port.bytesEnded(), sent, 10000);
    QTRY_COMPARE(f.log(), log);
    // Nothing more comes once the line is quiet.
    QTest::qWait(2 * int(rfid::kSerialIdleMs));
    QCOMPARE(f.log(), log);
}

// Bytes that come faster than blocks end come in blocks of 2048 at most, every one of them in
// order. Where a block ends before its limit follows when the port's thread looks, so only that
// bound is checked here (the exact cuts are the block gathering's own tests).
void SerialTest::burstComesInBlocksOfTheLimit() {
    PseudoTerminal line;
    WindowFixture f;
    f.window->N7Click();
    openPort(f, line.path);
    line.send(QByteArray(5120, char(0x55)));
    const SerialPort& port = f.find<CommunicationGroup>("GroupBox1")->serialPort();
    QTRY_COMPARE_WITH_TIMEOUT(port.bytesEnded(), std::uint64_t(5120), 10000);
    QTRY_COMPARE(f.log().join(QString()), traceOf55(5120));
    const QStringList lines = f.log();
    for (const QString& traced : lines) {
        QVERIFY2(traced.size() <= 3 * int(rfid::kSerialBlockLimit), qPrintable(traced.left(30)));
    }
    QVERIFY(lines.size() >= 3);
}

// A flood far beyond what may wait for the window while the window is held up: what reaches
// it is the few blocks that may wait, and one line says how much was dropped.
void SerialTest::floodIsBoundedAndItsDropsSaidOnce() {
    PseudoTerminal line;
    WindowFixture f;
    f.window->N7Click();
    openPort(f, line.path);
    const SerialPort& port = f.find<CommunicationGroup>("GroupBox1")->serialPort();
    constexpr std::uint64_t kFlood = 4 * 1024 * 1024;
    const QByteArray chunk(64 * 1024, char(0x55));
    for (std::uint64_t sent = 0; sent < kFlood; sent += std::uint64_t(chunk.size())) {
        line.send(chunk);
    }
    QVERIFY(blocksEnded(port, kFlood));
    QCOMPARE(port.bytesEnded(), kFlood);

    QTRY_VERIFY_WITH_TIMEOUT(f.log().last().startsWith(kDroppedStart), 10000);
    const QStringList log = f.log();
    const QList<std::uint64_t> said = droppedSaid(log);
    QCOMPARE(said.size(), 1);
    const QStringList traced = log.mid(0, log.size() - 1);
    QVERIFY(traced.size() <= int(rfid::SerialHandOff::kWaitingLimit));
    std::uint64_t shown = 0;
    for (const QString& block : traced) {
        QVERIFY(block.size() <= 3 * int(rfid::kSerialBlockLimit));
        QCOMPARE(block, traceOf55(int(block.size() / 3)));
        shown += std::uint64_t(block.size() / 3);
    }
    QCOMPARE(shown + said[0], kFlood);
    QCOMPARE(QString::number(said[0]) + " 字节", log.last().mid(kDroppedStart.size()));
}

// Blocks dropped before each of two takes of the window, within the second that ends a flood:
// the one line says both takes' drops, so that what was shown and what was said dropped make
// all that came.
void SerialTest::dropsOfEveryTakeAreSaidTogether() {
    PseudoTerminal line;
    WindowFixture f;
    f.window->N7Click();
    openPort(f, line.path);
    const SerialPort& port = f.find<CommunicationGroup>("GroupBox1")->serialPort();
    // Two blocks more than may wait, each round; the window takes between the rounds.
    const QByteArray round(int((rfid::SerialHandOff::kWaitingLimit + 2) * rfid::kSerialBlockLimit),
                           char(0x55));
    std::uint64_t sent = 0;
    for (int i = 0; i < 2; ++i) {
        line.send(round);
        sent += std::uint64_t(round.size());
        QVERIFY(blocksEnded(port, sent));
        QCoreApplication::processEvents();
    }
    QTRY_VERIFY_WITH_TIMEOUT(f.log().last().startsWith(kDroppedStart), 10000);
    const QStringList log = f.log();
    const QList<std::uint64_t> said = droppedSaid(log);
    QCOMPARE(said.size(), 1);
    std::uint64_t shown = 0;
    for (const QString& block : log.mid(0, log.size() - 1)) {
        QCOMPARE(block, traceOf55(int(block.size() / 3)));
        shown += std::uint64_t(block.size() / 3);
    }
    QCOMPARE(shown + said[0], sent);
}

// The operator closes the port while a flood goes on and the window has been held up: the close
// hands over only the blocks that wait, says the drops, and nothing comes after it.
void SerialTest::closingDuringAFloodTakesOnlyWhatWaits() {
    PseudoTerminal line;
    WindowFixture f;
    f.window->N7Click();
    openPort(f, line.path);
    const SerialPort& port = f.find<CommunicationGroup>("GroupBox1")->serialPort();
    const rfid::testing::LineFlood flood(line.reader);
    QTRY_VERIFY_WITH_TIMEOUT(!f.log().first().isEmpty(), 10000);
    QVERIFY(blocksEnded(port, port.bytesEnded() + 1024 * 1024));
    const int before = int(f.log().size());

    f.find<QPushButton>("Button2")->click();
    QVERIFY(!port.isOpen());
    const QStringList atClose = f.log();
    QVERIFY(atClose.last().startsWith(kDroppedStart));
    QCOMPARE(droppedSaid(atClose).size(), 1);
    QVERIFY2(atClose.size() - 1 - before <= int(rfid::SerialHandOff::kWaitingLimit),
             qPrintable(QString::number(atClose.size() - before)));

    QTest::qWait(3 * int(rfid::kSerialIdleMs));
    QCOMPARE(f.log(), atClose);
}

// Blocks dropped between the start of a message and bytes that would complete it: the start is
// reported as cut, never joined across the gap into a card nobody sent.
void SerialTest::messageCutByDroppedBlocksIsNotCompleted() {
    PseudoTerminal line;
    WindowFixture f;
    f.window->N8Click();
    openPort(f, line.path);
    const SerialPort& port = f.find<CommunicationGroup>("GroupBox1")->serialPort();
    // Held up, the window lets blocks wait up to the limit: data blocks, then the message's
    // start as the last one, then a block that is dropped.
    std::uint64_t sent = 0;
    const auto sendBlock = [&](const char* hex) {
        const QByteArray bytes = QByteArray::fromHex(hex);
        line.send(bytes);
        sent += std::uint64_t(bytes.size());
        return blocksEnded(port, sent) && port.bytesEnded() == sent;
    };
    QStringList expected;
    for (std::size_t i = 0; i + 1 < rfid::SerialHandOff::kWaitingLimit; ++i) {
        QVERIFY(sendBlock("FFFF"));
        expected.append(QStringLiteral("收到的数据： FF FF"));
    }
    QVERIFY(sendBlock("000112"));
    QVERIFY(sendBlock("EEEE"));
    expected.append(kDroppedStart + "2 字节");
    QTRY_COMPARE_WITH_TIMEOUT(f.log(), expected, 10000);

    QVERIFY(sendBlock("345678"));
    expected.append(QStringLiteral("收到不完整的卡消息： 00 01 12"));
    expected.append(QStringLiteral("收到的数据： 34 56 78"));
    QTRY_COMPARE(f.log(), expected);
}

// The window is busy (a reader library call may hold it for up to a second) while two messages
// arrive 150 ms apart: they still are two blocks, and two cards.
void SerialTest::blocksFollowTheLineWhileTheWindowIsBusy() {
    SerialReaderProcess reader({"s50:11111111", "pause:150", "s50:22222222"});
    WindowFixture f;
    f.window->N8Click();
    openPort(f, QString::fromStdString(reader.path()));
    QVERIFY(reader.waitForStep("s50:22222222"));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    QTRY_COMPARE(f.log(), s50("11111111") + s50("22222222"));
}

void SerialTest::closingDeliversTheBlockInProgress() {
    PseudoTerminal line;
    WindowFixture f;
    f.window->N8Click();
    openPort(f, line.path);
    const SerialPort& port = f.find<CommunicationGroup>("GroupBox1")->serialPort();
    line.send(QByteArray::fromHex("000112345678"));
    // No event is processed in between: only the close can hand the message over, whether its
    // block is still being gathered or has ended meanwhile.
    QVERIFY(heldUntil([&] { return port.bytesRead() == 6; }));
    f.find<QPushButton>("Button2")->click();
    QCOMPARE(f.log(), s50("12345678"));
    QVERIFY(!port.isOpen());
    line.send(QByteArray::fromHex("000122222222"));
    QTest::qWait(2 * int(rfid::kSerialIdleMs));
    QCOMPARE(f.log(), s50("12345678"));
}

void SerialTest::lostPortIsReportedOnceAndClosed() {
    PseudoTerminal line;
    WindowFixture f;
    f.window->N8Click();
    openPort(f, line.path);
    const SerialPort& port = f.find<CommunicationGroup>("GroupBox1")->serialPort();
    line.send(QByteArray::fromHex("000112345678"));
    // The line goes once the port has read the message (the system drops what is not yet read
    // from a line that hangs up), its block most likely still being gathered.
    QVERIFY(heldUntil([&] { return port.bytesRead() == 6; }));
    line.closeReader();
    QTRY_COMPARE(f.errors.messages.size(), 1);
    // The line's reason, led by the window's words for it: a pseudo-terminal whose other end
    // closed reads as ended or fails with EIO, as the kernel has it.
    const QString said = QStringLiteral("串口 %1 已断开：").arg(line.path);
    const QStringList reasons = {
        said + QStringLiteral("设备已拔出或对方已关闭（the device or the other end went away）"),
        said + QStringLiteral("系统报告（%1）").arg(QString::fromLocal8Bit(std::strerror(EIO)))};
    QVERIFY2(reasons.contains(f.errors.messages[0]), qPrintable(f.errors.messages[0]));
    // What came before the loss is not lost with the port.
    QCOMPARE(f.log(), s50("12345678"));
    QVERIFY(!port.isOpen());
    QVERIFY(f.find<QPushButton>("Button1")->isEnabled());
    QVERIFY(!f.find<QPushButton>("Button2")->isEnabled());

    // No second report and no spinning afterwards.
    const auto before = processCpuTime();
    QTest::qWait(1000);
    const auto used = processCpuTime() - before;
    QVERIFY2(used < std::chrono::milliseconds(200), qPrintable(QString::number(used.count())));
    QCOMPARE(f.errors.messages.size(), 1);
}

// Two programs reading one port would each get only some of its bytes.
void SerialTest::portHeldElsewhereIsRefused() {
    SerialReaderProcess reader({"s50:12345678"});
    const QString path = QString::fromStdString(reader.path());
    // A real port stays when a program closes it; the reader's pseudo-terminal goes with its
    // last user. The test holds it too, so that the reopening below finds it still there.
    const int holder = ::open(reader.path().c_str(), O_RDWR | O_NOCTTY);
    QVERIFY(holder >= 0);
    const auto release = qScopeGuard([holder] { ::close(holder); });
    WindowFixture f;
    openPort(f, path);
    QVERIFY(f.find<CommunicationGroup>("GroupBox1")->serialPort().isOpen());

    WindowFixture other;
    openPort(other, path);
    QCOMPARE(other.errors.messages.size(), 1);
    QVERIFY2(
        other.errors.messages[0].startsWith(
            QStringLiteral("无法打开串口 %1：串口已被其他程序占用（in use by another program (")
                .arg(path)),
        qPrintable(other.errors.messages[0]));
    QVERIFY(!other.find<CommunicationGroup>("GroupBox1")->serialPort().isOpen());

    // Once the first lets go, the port can be opened again.
    f.find<QPushButton>("Button2")->click();
    other.find<QPushButton>("Button1")->click();
    QCOMPARE(other.errors.messages.size(), 1);
    QVERIFY(other.find<CommunicationGroup>("GroupBox1")->serialPort().isOpen());
}

void SerialTest::probedListShowsNoChoice() {
    WindowFixture f;
    auto* ports = f.find<QComboBox>("ComboBox1");
    f.window->GetCom();
    QCOMPARE(ports->count(), int(SerialPort::probe().size()));
    // Whatever ports the machine has, none shows as chosen: "COM打开" would still open COM1.
    QCOMPARE(ports->currentIndex(), -1);
    QCOMPARE(f.find<CommunicationGroup>("GroupBox1")->serialPort().commName(),
             QStringLiteral("COM1"));
}

// The way to try the window on rfidsim-serial: its pseudo-terminal given with --serial-port.
void SerialTest::givenPortIsListedAndOpensWhenChosen() {
    SerialReaderProcess reader({"s50:12345678"});
    const QString path = QString::fromStdString(reader.path());
    WindowFixture f;
    f.window->N8Click();
    f.window->GetCom({path});
    auto* ports = f.find<QComboBox>("ComboBox1");
    QCOMPARE(ports->itemText(ports->count() - 1), path);
    QCOMPARE(ports->currentIndex(), -1);
    ports->setCurrentIndex(ports->count() - 1);
    f.find<CommunicationGroup>("GroupBox1")->ComboBox1Change();
    QVERIFY(f.find<CommunicationGroup>("GroupBox1")->serialPort().isOpen());
    QTRY_COMPARE(f.log(), s50("12345678"));
}

// The window's session is gone before its port: the block being gathered must not reach it.
void SerialTest::windowDestroyedWhileABlockIsGathered() {
    SerialReaderProcess reader({"s50:12345678", "pause:10000"});
    {
        WindowFixture f;
        f.window->N8Click();
        openPort(f, QString::fromStdString(reader.path()));
        QVERIFY(reader.waitForStep("s50:12345678"));
    }
    QVERIFY(reader.process().waitForLine("closed"));
}

QTEST_MAIN(SerialTest)
#include "serial_test.moc"
