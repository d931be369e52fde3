// The raw frame console and the continuous loops: sending, loading, saving, auto-send, loops
// ended by their box, by a page change, by an error or by closing the window, and a loop
// running nested inside another's wait.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/loop_statistics_panel.h"
#include "app/raw_console.h"
#include "settings/system_commands.h"
#include "support/file_contents.h"
#include "tests/app/loop_timing.h"
#include "tests/app/window_fixture.h"
#include "ui/continuous_loop.h"

using apptest::roundsForFullWait;
using apptest::roundsForNoReply;
using apptest::roundsForReplyWait;
using apptest::WindowFixture;

namespace {

using rfid::testing::readFile;

int countSent(const QStringList& log) {
    int count = 0;
    for (const QString& line : log) {
        count += line.startsWith(QStringLiteral("发送...")) ? 1 : 0;
    }
    return count;
}

void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Counts the events of one type that reach the objects it watches.
class EventCounter : public QObject {
public:
    EventCounter(QEvent::Type type, int& count) : type_(type), count_(count) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        count_ += event->type() == type_ ? 1 : 0;
        return false;
    }

private:
    QEvent::Type type_;
    int& count_;
};

// The window shown with auto-send pausing 600000 ms, and a second loop, pausing as long, ready
// to run inside auto-send's wait: only the stop flag can end these waits promptly.
struct NestedLoops {
    WindowFixture f;
    QCheckBox innerBox;
    QPushButton button;
    QLineEdit pause{QStringLiteral("600000")};
    ContinuousLoop inner{
        f.window->session(), f.errors, {&innerBox, &pause, {{&button, LoopWait::Delayy, 0}}}};

    NestedLoops() {
        f.window->show();
        f.find<QLineEdit>("Edit6")->setText("600000");
        QObject::connect(&innerBox, &QCheckBox::clicked, [this] { inner.run(); });
    }

    // Starts auto-send, the inner loop inside its wait, and `end` inside the inner one's wait.
    void run(std::function<void()> end) {
        QTimer::singleShot(0, &innerBox, [this, end] {
            QTimer::singleShot(0, f.window.get(), end);
            innerBox.click();
        });
        f.find<QCheckBox>("CheckBox3")->click();
    }
};

}  // namespace

class ConsoleAndLoopsTest : public QObject {
    Q_OBJECT
private slots:
    void sendJoinsAllLines();
    void sendEmptyConsoleWritesNothing();
    void sendWithPeriodNotANumber();
    void load();
    void loadErrors();
    void saveWritesExactlyTheTypedName();
    void saveError();
    void olderChineseEncodingRoundTrip();
    void oversizedFileRefused();
    void clear();
    void autoSendUntickedInsideTheWait();
    void autoSendRunsUntilUnticked();
    void autoSendWaits_data();
    void autoSendWaits();
    void autoSendEndsOnPeriodError();
    void nestedErrorLeavesTheWaitingLoopRunning();
    void loopEndsOnPauseFieldError();
    void loopStatisticsInTheStatusBar();
    void aPassOfALoopOfTwoStepsIsARound();
    void newTallyLaysOutNoOtherPanel();
    void loopNestedInsideAnothersWait();
    void operatorPageChangeEndsLoop();
    void closingTheWindowEndsRunningLoops();
    void exitInsideNestedLoopsEndsTheEventLoop();
    void pumpBlocksUntilTheNextEventOrItsTime();
    void aLongWaitNeitherSpinsNorSleepsByTheMillisecond();
};

void ConsoleAndLoopsTest::sendJoinsAllLines() {
    WindowFixture f;
    f.window->N7Click();
    f.find<QPlainTextEdit>("Memo1")->setPlainText("AA 00 01 83 82 BB\n11 22");
    f.find<QLineEdit>("Edit6")->setText("0");
    f.find<QPushButton>("Button3")->click();
    const QStringList log = f.log();
    QCOMPARE(log.value(0), QStringLiteral("发送...AA00018382BB1122"));
    // No result report follows a raw send, whatever came back.
    QVERIFY(log.size() <= 2);
    QVERIFY(f.errors.messages.isEmpty());

    f.clearLog();
    f.find<QPlainTextEdit>("Memo1")->setPlainText("AA 00 01 83 82 bb");
    f.find<QPushButton>("Button3")->click();
    QCOMPARE(f.log().value(0), QStringLiteral("发送...AA00018382bb"));
    QVERIFY(f.log().value(1).startsWith(QStringLiteral("接收...AA000A00000F")));
}

void ConsoleAndLoopsTest::sendEmptyConsoleWritesNothing() {
    WindowFixture f;
    f.window->N7Click();
    f.find<QPushButton>("Button7")->click();
    f.find<QLineEdit>("Edit6")->setText("0");
    f.find<QPushButton>("Button3")->click();
    QCOMPARE(f.log().value(0), QStringLiteral("发送..."));
    QVERIFY(f.errors.messages.isEmpty());
}

void ConsoleAndLoopsTest::sendWithPeriodNotANumber() {
    WindowFixture f;
    f.window->N7Click();
    f.find<QLineEdit>("Edit6")->setText("1 s");
    f.find<QPushButton>("Button3")->click();
    QCOMPARE(f.errors.messages.size(), 1);
    QVERIFY(f.errors.messages[0].contains(QStringLiteral("1 s")));
    // The window stays usable.
    f.find<QLineEdit>("Edit6")->setText("0");
    f.find<QPushButton>("Button3")->click();
    QCOMPARE(f.errors.messages.size(), 1);
    QCOMPARE(countSent(f.log()), 2);
}

void ConsoleAndLoopsTest::load() {
    WindowFixture f;
    QTemporaryDir dir;
    const struct {
        const char* name;
        QByteArray content;
        QString shown;
    } cases[] = {
        {"crlf", "AA 00 01 83 82 BB\r\n11 22\r\n", "AA 00 01 83 82 BB\n11 22"},
        {"lf, no final break", "AA 00\n11", "AA 00\n11"},
        {"empty line kept", "AA\r\n\r\nBB\r\n", "AA\n\nBB"},
        {"empty file", "", ""},
    };
    auto* memo = f.find<QPlainTextEdit>("Memo1");
    for (const auto& each : cases) {
        const QString path = dir.filePath(QString::fromLatin1(each.name));
        writeFile(path, each.content);
        memo->setPlainText("old");
        f.dialogs.answers = {path};
        f.find<QPushButton>("Button6")->click();
        QVERIFY2(memo->toPlainText() == each.shown, each.name);
    }
    QCOMPARE(f.dialogs.opened.back().title, QStringLiteral("载入数据！"));
    QVERIFY(f.dialogs.opened.back().filter.isEmpty());
}

void ConsoleAndLoopsTest::loadErrors() {
    WindowFixture f;
    QTemporaryDir dir;
    auto* memo = f.find<QPlainTextEdit>("Memo1");
    f.dialogs.answers = {QString(), dir.filePath("missing.txt")};
    f.find<QPushButton>("Button6")->click();
    QCOMPARE(memo->toPlainText(), QStringLiteral("AA 00 03 85 01 78 ff BB"));
    QVERIFY(f.errors.messages.isEmpty());
    f.find<QPushButton>("Button6")->click();
    QCOMPARE(f.errors.messages.size(), 1);
    QCOMPARE(memo->toPlainText(), QStringLiteral("AA 00 03 85 01 78 ff BB"));
}

void ConsoleAndLoopsTest::saveWritesExactlyTheTypedName() {
    WindowFixture f;
    QTemporaryDir dir;
    const struct {
        const char* name;
        QString text;
        QByteArray written;
    } cases[] = {
        {"frames", "AA 00 01 83 82 BB\n11 22", "AA 00 01 83 82 BB\r\n11 22\r\n"},
        {"frames.txt", "AA", "AA\r\n"},
        {"empty", "", ""},
        {"chinese", "帧 AA", "帧 AA\r\n"},
    };
    for (const auto& each : cases) {
        const QString path = dir.filePath(QString::fromLatin1(each.name));
        f.find<QPlainTextEdit>("Memo1")->setPlainText(each.text);
        f.dialogs.answers = {path};
        f.find<QPushButton>("Button5")->click();
        QCOMPARE(readFile(path), each.written);
    }
    QVERIFY(!QFile::exists(dir.filePath("frames.txt.txt")));
    QCOMPARE(dir.path(), QDir(dir.path()).absolutePath());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 4);
    QCOMPARE(f.dialogs.saved.back().title, QStringLiteral("保存接收数据！"));
    QCOMPARE(f.dialogs.saved.back().filter, QStringLiteral("文本文件(.txt) (*.txt)"));
    QVERIFY(f.errors.messages.isEmpty());
}

void ConsoleAndLoopsTest::saveError() {
    WindowFixture f;
    QTemporaryDir dir;
    f.dialogs.answers = {dir.filePath("no/such/folder/frames.txt"), QString()};
    f.find<QPushButton>("Button5")->click();
    QCOMPARE(f.errors.messages.size(), 1);
    QCOMPARE(f.find<QPlainTextEdit>("Memo1")->toPlainText(),
             QStringLiteral("AA 00 03 85 01 78 ff BB"));
    f.find<QPushButton>("Button5")->click();
    QCOMPARE(f.errors.messages.size(), 1);
}

void ConsoleAndLoopsTest::olderChineseEncodingRoundTrip() {
    WindowFixture f;
    QTemporaryDir dir;
    // "帧数据 AA 00" and "载入" in GBK, as older tools save console files.
    const QByteArray gbk("\xD6\xA1\xCA\xFD\xBE\xDD AA 00\r\n\xD4\xD8\xC8\xEB\r\n");
    writeFile(dir.filePath("gbk.txt"), gbk);
    auto* memo = f.find<QPlainTextEdit>("Memo1");
    f.dialogs.answers = {dir.filePath("gbk.txt"), dir.filePath("back.txt")};
    f.find<QPushButton>("Button6")->click();
    QCOMPARE(memo->toPlainText(), QStringLiteral("帧数据 AA 00\n载入"));
    f.find<QPushButton>("Button5")->click();
    QCOMPARE(readFile(dir.filePath("back.txt")), gbk);

    // Cleared, the box starts new text, which is saved as UTF-8.
    f.find<QPushButton>("Button7")->click();
    memo->setPlainText(QStringLiteral("载入"));
    f.dialogs.answers = {dir.filePath("new.txt")};
    f.find<QPushButton>("Button5")->click();
    QCOMPARE(readFile(dir.filePath("new.txt")), QStringLiteral("载入\r\n").toUtf8());
    QVERIFY(f.errors.messages.isEmpty());
}

void ConsoleAndLoopsTest::oversizedFileRefused() {
    WindowFixture f;
    QTemporaryDir dir;
    const QString path = dir.filePath("huge.txt");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(kLargestConsoleFile + 1));
    }
    f.dialogs.answers = {path};
    f.find<QPushButton>("Button6")->click();
    QCOMPARE(f.errors.messages.size(), 1);
    QVERIFY(f.errors.messages.front().contains(QStringLiteral("文件太大")));
    QCOMPARE(f.find<QPlainTextEdit>("Memo1")->toPlainText(),
             QStringLiteral("AA 00 03 85 01 78 ff BB"));
}

void ConsoleAndLoopsTest::clear() {
    WindowFixture f;
    f.find<QPushButton>("Button7")->click();
    QVERIFY(f.find<QPlainTextEdit>("Memo1")->toPlainText().isEmpty());
}

void ConsoleAndLoopsTest::autoSendUntickedInsideTheWait() {
    WindowFixture f;
    f.window->N7Click();
    f.find<QLineEdit>("Edit6")->setText("20");
    auto* box = f.find<QCheckBox>("CheckBox3");
    // Unticked during the first pass: that pass finishes, and no second one starts.
    QTimer::singleShot(0, box, [box] { box->setChecked(false); });
    box->click();
    QVERIFY(!box->isChecked());
    QCOMPARE(countSent(f.log()), 1);
}

void ConsoleAndLoopsTest::autoSendWaits_data() {
    QTest::addColumn<bool>("replies");
    QTest::addColumn<qint64>("interval");
    // The period Edit6 is 100 ms. Each pass sends, waits the period in full, then waits the
    // period again with the reply wait, margin 0, which a reply ends after one pass.
    constexpr int kPeriodMs = 100;
    QTest::newRow("a reply") << true << qint64(roundsForFullWait(kPeriodMs) + roundsForReplyWait());
    QTest::newRow("no reply") << false
                              << qint64(roundsForFullWait(kPeriodMs) + roundsForNoReply(kPeriodMs));
}

void ConsoleAndLoopsTest::autoSendWaits() {
    QFETCH(bool, replies);
    QFETCH(qint64, interval);
    WindowFixture f(apptest::WindowOptions{false, apptest::kMsPerRound});
    if (!replies) {
        f.control.injectFault(rfid::SimFault::NoReply, 0, -1);
    }
    f.find<QLineEdit>("Edit6")->setText("100");
    auto* box = f.find<QCheckBox>("CheckBox3");
    f.duringWaits = [&] {
        if (f.recording.frames.size() >= 3) {
            box->setChecked(false);
        }
    };
    box->click();
    QCOMPARE(f.recording.frames.size(), std::size_t(3));
    QCOMPARE(f.frameIntervals(), (std::vector<std::int64_t>{interval, interval}));
}

void ConsoleAndLoopsTest::autoSendRunsUntilUnticked() {
    WindowFixture f;
    f.window->N7Click();
    f.find<QLineEdit>("Edit6")->setText("0");
    auto* box = f.find<QCheckBox>("CheckBox3");
    QTimer watch;
    int passes = 0;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        passes = countSent(f.log());
        if (passes >= 3) {
            box->setChecked(false);
        }
    });
    watch.start(0);
    box->click();
    watch.stop();
    QVERIFY(!box->isChecked());
    QVERIFY(passes >= 3);
    // The watch may see the third pass only after its reply: at most one more pass runs.
    QVERIFY(countSent(f.log()) <= passes + 1);
}

void ConsoleAndLoopsTest::autoSendEndsOnPeriodError() {
    WindowFixture f;
    f.window->N7Click();
    f.find<QLineEdit>("Edit6")->setText("x");
    auto* box = f.find<QCheckBox>("CheckBox3");
    box->click();
    // One message for the one failed operation; the box stays ticked, the loop has ended.
    QCOMPARE(f.errors.messages.size(), 1);
    QVERIFY(box->isChecked());
    QCOMPARE(countSent(f.log()), 1);
}

void ConsoleAndLoopsTest::nestedErrorLeavesTheWaitingLoopRunning() {
    WindowFixture f;
    f.window->N7Click();
    f.find<QLineEdit>("Edit6")->setText("20");
    auto* box = f.find<QCheckBox>("CheckBox3");
    // Another operation, run inside the wait of the first send, fails: that ends it alone.
    int sentAtError = -1;
    QTimer::singleShot(0, box, [&] {
        sentAtError = countSent(f.log());
        f.errors.report(QStringLiteral("another operation failed"));
    });
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (sentAtError >= 0 && countSent(f.log()) >= sentAtError + 2) {
            box->setChecked(false);
        }
    });
    watch.start(0);
    box->click();
    watch.stop();
    QCOMPARE(sentAtError, 1);
    QCOMPARE(f.errors.messages.size(), 1);
    QVERIFY(!box->isChecked());
    QVERIFY(countSent(f.log()) >= 3);
}

void ConsoleAndLoopsTest::loopEndsOnPauseFieldError() {
    WindowFixture f;
    QCheckBox box;
    QPushButton button;
    QLineEdit pause("ten");
    int presses = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] { ++presses; });
    ContinuousLoop loop(f.window->session(), f.errors,
                        {&box, &pause, {{&button, LoopWait::Delayy, 10}}});
    box.setChecked(true);
    loop.run();
    QCOMPARE(presses, 1);
    QCOMPARE(f.errors.messages.size(), 1);
    QVERIFY(f.errors.messages[0].contains(QStringLiteral("ten")));
    QVERIFY(box.isChecked());

    // A clear box runs nothing.
    box.setChecked(false);
    loop.run();
    QCOMPARE(presses, 1);
}

void ConsoleAndLoopsTest::loopStatisticsInTheStatusBar() {
    WindowFixture f(apptest::WindowOptions{false, 1});
    auto* panel = f.find<LoopStatisticsPanel>("LoopStatisticsPanel");
    QVERIFY(!panel->isVisibleTo(f.window.get()));
    QCheckBox box;
    QPushButton button;
    QLineEdit pause("0");
    QStringList shownAtPress;
    QObject::connect(&button, &QPushButton::clicked, [&] {
        shownAtPress.append(panel->isVisibleTo(f.window.get()) ? panel->text() : QString());
        // The second pass gets no reply, the fourth a damaged one; the fifth is the last.
        const int press = static_cast<int>(shownAtPress.size());
        if (press == 2) {
            f.control.injectFault(rfid::SimFault::NoReply, 0, 1);
        } else if (press == 4) {
            f.control.injectFault(rfid::SimFault::DamagedStatus, 0x11, 1);
        }
        f.window->session().run(rfid::readAddress());
        box.setChecked(press < 5);
    });
    ContinuousLoop loop(f.window->session(), f.errors,
                        {&box, &pause, {{&button, LoopWait::Delay, 0}}});
    box.setChecked(true);
    loop.run();
    QCOMPARE(shownAtPress.size(), 5);
    // It appears as the loop starts, and holds the whole loop's tally once the loop ends.
    QVERIFY(shownAtPress.front().startsWith(QStringLiteral("循环 0 次  失败 0（")));
    QVERIFY(panel->isVisibleTo(f.window.get()));
    QVERIFY2(panel->text().startsWith(QStringLiteral(
                 "已停止  循环 5 次  失败 2（读写器报告失败 0，无应答 1，应答损坏 1）  ")),
             qPrintable(panel->text()));
    QVERIFY(panel->text().endsWith(QStringLiteral(" 次/秒")));
    // The tip holds every count in plain words.
    QVERIFY2(panel->toolTip().startsWith(QStringLiteral("连续操作已停止\n已循环 5 次，用时 ")),
             qPrintable(panel->toolTip()));
    QVERIFY(panel->toolTip().contains(QStringLiteral("\n读写器没有应答 1 次\n")));

    // Nothing is cut off in a window 1024 pixels wide: the short form stands where the whole
    // line does not fit.
    f.window->resize(1024, 700);
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    QCoreApplication::processEvents();
    QVERIFY2(!panel->shownText().contains(QChar(0x2026)), qPrintable(panel->shownText()));
    QVERIFY(panel->shownText().startsWith(QStringLiteral("已停止  循环 5 次  失败 2")));
}

// A loop of two steps (the write-then-read box): each round is one pass, however many steps
// it takes, while every operation of every step is counted.
void ConsoleAndLoopsTest::aPassOfALoopOfTwoStepsIsARound() {
    WindowFixture f(apptest::WindowOptions{false, 1});
    auto* panel = f.find<LoopStatisticsPanel>("LoopStatisticsPanel");
    QCheckBox box;
    QPushButton write;
    QPushButton read;
    QLineEdit pause("0");
    int rounds = 0;
    QObject::connect(&write, &QPushButton::clicked,
                     [&] { f.window->session().run(rfid::readAddress()); });
    QObject::connect(&read, &QPushButton::clicked, [&] {
        f.window->session().run(rfid::readAddress());
        box.setChecked(++rounds < 3);
    });
    ContinuousLoop loop(
        f.window->session(), f.errors,
        {&box, &pause, {{&write, LoopWait::Delayy, 10}, {&read, LoopWait::Delayy, 10}}});
    box.setChecked(true);
    loop.run();
    QCOMPARE(rounds, 3);
    // the ended loop's tally: "已停止  循环 3 次  失败 0（…"
    QVERIFY2(panel->text().contains(QStringLiteral("循环 3 次  失败 0（")),
             qPrintable(panel->text()));
}

// A running loop shows its tally four times a second: the new text must not lay out the status
// bar, which repaints every panel.
void ConsoleAndLoopsTest::newTallyLaysOutNoOtherPanel() {
    WindowFixture f(apptest::WindowOptions{false, 1});
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    auto* panel = f.find<LoopStatisticsPanel>("LoopStatisticsPanel");
    panel->show();
    QCoreApplication::processEvents();
    auto* bar = f.find<QStatusBar>("StatusBar1");
    int layouts = 0;
    EventCounter counter(QEvent::LayoutRequest, layouts);
    bar->installEventFilter(&counter);
    for (const char* text :
         {"循环 9 次", "循环 10 次  失败 0（状态01 0，无应答 0，损坏 0）  12.5 次/秒",
          "循环 1 次"}) {
        panel->setText(QString::fromUtf8(text));
        QCoreApplication::processEvents();
        QCOMPARE(panel->text(), QString::fromUtf8(text));
    }
    QCOMPARE(layouts, 0);
}

void ConsoleAndLoopsTest::loopNestedInsideAnothersWait() {
    WindowFixture f;
    f.window->N7Click();
    f.find<QLineEdit>("Edit6")->setText("5");
    auto* outerBox = f.find<QCheckBox>("CheckBox3");

    // A second loop of two steps, as a card page declares one.
    QCheckBox innerBox;
    QPushButton write;
    QPushButton read;
    QLineEdit pause("0");
    std::vector<std::string> order;
    int outerSendsWhileInner = -1;
    QObject::connect(&write, &QPushButton::clicked, [&] { order.push_back("write"); });
    QObject::connect(&read, &QPushButton::clicked, [&] {
        order.push_back("read");
        if (order.size() == 6) {
            innerBox.setChecked(false);
        }
    });
    ContinuousLoop inner(
        f.window->session(), f.errors,
        {&innerBox, &pause, {{&write, LoopWait::Delayy, 1}, {&read, LoopWait::Delay, 1}}});
    QObject::connect(&innerBox, &QCheckBox::clicked, [&] {
        const int before = countSent(f.log());
        inner.run();
        outerSendsWhileInner = countSent(f.log()) - before;
        outerBox->setChecked(false);
    });

    QTimer::singleShot(0, &innerBox, [&] { innerBox.click(); });
    outerBox->click();

    QCOMPARE(order, (std::vector<std::string>{"write", "read", "write", "read", "write", "read"}));
    // The outer loop made no progress while the inner one ran.
    QCOMPARE(outerSendsWhileInner, 0);
    QCOMPARE(countSent(f.log()), 1);
    QVERIFY(!outerBox->isChecked());
}

void ConsoleAndLoopsTest::operatorPageChangeEndsLoop() {
    WindowFixture f(true);
    f.window->N7Click();
    f.find<QLineEdit>("Edit6")->setText("0");
    auto* box = f.find<QCheckBox>("CheckBox3");
    auto* pages = f.find<QTabWidget>("PageControl1");
    QTimer::singleShot(0, pages, [pages] { pages->setCurrentIndex(1); });
    box->click();
    QVERIFY(!box->isChecked());
    QCOMPARE(pages->currentIndex(), 1);
    QCOMPARE(countSent(f.log()), 1);
}

void ConsoleAndLoopsTest::closingTheWindowEndsRunningLoops() {
    NestedLoops scene;
    WindowFixture& f = scene.f;
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    scene.run([&] { f.window->close(); });
    QVERIFY(f.window->session().stopping());
    QVERIFY(!f.window->isVisible());
    QVERIFY(f.errors.messages.isEmpty());
}

void ConsoleAndLoopsTest::exitInsideNestedLoopsEndsTheEventLoop() {
    NestedLoops scene;
    WindowFixture& f = scene.f;
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    // The program's own event loop runs both loops and "退出" inside the inner one's wait: the
    // event loop must return, not wait out the pauses.
    QTimer::singleShot(0, f.window.get(),
                       [&] { scene.run([&] { f.window->findChild<QAction*>("N4")->trigger(); }); });
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!f.window->isVisible());
    QVERIFY(f.errors.messages.isEmpty());
}

QTEST_MAIN(ConsoleAndLoopsTest)
#include "console_and_loops_test.moc"

void ConsoleAndLoopsTest::pumpBlocksUntilTheNextEventOrItsTime() {
    // An event that comes ends the block at once: were it not run, this would wait an hour.
    bool ran = false;
    QTimer::singleShot(0, [&ran] { ran = true; });
    pumpEvents(std::chrono::hours(1));
    QVERIFY(ran);
    // With nothing to do it returns at its time, and with no time at once.
    pumpEvents(std::chrono::milliseconds(5));
    pumpEvents(std::chrono::milliseconds(0));
    QCOMPARE(pumpDepth(), 0);
}

void ConsoleAndLoopsTest::aLongWaitNeitherSpinsNorSleepsByTheMillisecond() {
    // Real ticks: the passes of a wait count the times the event loop woke. A pump that slept a
    // millisecond a pass would make about 300 of them; one that spun, hundreds of thousands.
    WindowFixture f;
    int passes = 0;
    f.duringWaits = [&passes] { ++passes; };
    f.window->session().Delayy(300);
    QVERIFY2(passes >= 1 && passes < 50, qPrintable(QString::number(passes)));
}
