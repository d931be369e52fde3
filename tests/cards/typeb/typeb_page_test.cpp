// The ISO14443B page in the window, offscreen, on the simulated reader: start state, each
// operation's frame and lines, the reset that refills the Attrib field, the three loops' order,
// waits, margins and stop rule, and the one box a page change clears.

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "tests/app/loop_timing.h"
#include "tests/app/page_window.h"

using apptest::addFieldButtonRows;
using apptest::compact;
using apptest::firstLineOfAClick;
using apptest::kMsPerRound;
using apptest::roundsForFullWait;
using apptest::roundsForNoReply;
using apptest::roundsForReplyWait;
using apptest::stamped;

namespace {

// The identity card of the field files: PUPI 41 30 0A 10, the Attrib field's start value.
const QString kAtqb = QStringLiteral("5041300A1000000000008171");
const QString kNumber = QStringLiteral("A1B2C3D4E5F60718");
const QString kFile = QStringLiteral("2024030500000001");

// The wait time Edit22 holds at start, and the card request's reply wait.
constexpr int kWaitTimeMs = 100;
constexpr int kRequestReplyWaitMs = 500;

constexpr int kTypeBTab = 4;

struct TypeBWindow : apptest::PageWindow {
    explicit TypeBWindow(int msPerPass = 0, const char* field = "all.json")
        : PageWindow(kTypeBTab, field, msPerPass) {}

    QWidget* page() const { return f.window->findChild<QWidget*>("TabSheet5"); }
};

}  // namespace

class TypeBPageTest : public QObject {
    Q_OBJECT
private slots:
    void startState();
    void operations_data();
    void operations();
    void readsSucceedWithStartValues_data();
    void readsSucceedWithStartValues();
    void attribThenSendData();
    void resetRefillsTheAttribFieldOnSuccessOnly();
    void loopWaits_data();
    void loopWaits();
    void pageChangeClearsOnlyTheRequestLoop();
};

void TypeBPageTest::startState() {
    TypeBWindow w;
    auto* pages = w.find<QTabWidget>("PageControl1");
    QCOMPARE(pages->tabText(kTypeBTab), QStringLiteral("ISO14443B"));
    QVERIFY(!pages->isTabVisible(kTypeBTab));
    QCOMPARE(pages->widget(kTypeBTab)->objectName(), QStringLiteral("TabSheet5"));
    QCOMPARE(w.find<QGroupBox>("GroupBox21")->title(), QStringLiteral("ISO14443 Type-B Commands"));
    QCOMPARE(w.find<QGroupBox>("GroupBox22")->title(), QStringLiteral("第二代居民身份证"));

    const struct {
        const char* name;
        const char* text;
        bool enabled;
    } buttons[] = {
        {"Button31", "卡请求", true},         {"Button32", "防冲突", false},
        {"Button33", "Attrib", true},         {"Button34", "复位卡", false},
        {"Button36", "发送数据", true},       {"Button19", "读取", true},
        {"Button22", "读取", true},           {"CheckBox11", "连续读      ", true},
        {"CheckBox13", "连续读      ", true}, {"CheckBox14", "连续读      ", true},
    };
    for (const auto& each : buttons) {
        auto* button = w.find<QAbstractButton>(each.name);
        QCOMPARE(button->text(), QString::fromUtf8(each.text));
        QCOMPARE(button->isEnabled(), each.enabled);
        QVERIFY2(!button->isChecked(), each.name);
    }
    const struct {
        const char* name;
        const char* text;
        const char* toolTip;
    } fields[] = {
        {"Edit76", "41 30 0A 10", "insert card number"},
        {"Edit77", "05 00 00", "data"},
    };
    for (const auto& each : fields) {
        auto* edit = w.find<QLineEdit>(each.name);
        QCOMPARE(edit->text(), QString::fromUtf8(each.text));
        QCOMPARE(edit->toolTip(), QString::fromUtf8(each.toolTip));
    }
    for (const char* panel : {"Panel76", "Panel79", "Panel75", "Panel89"}) {
        QVERIFY2(w.find<QWidget>(panel) != nullptr, panel);
    }
}

void TypeBPageTest::operations_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QStringList>("report");
    QTest::newRow("card request") << "Button31" << compact("AA 00 01 09 08 BB")
                                  << QStringList{stamped("操作成功   "), "",
                                                 "卡片复位数据的长度为:0C",
                                                 "返回操作后的数据为:" + kAtqb, ""};
    QTest::newRow("attrib") << "Button33" << compact("AA 00 05 0B 41 30 0A 10 65 BB")
                            << QStringList{stamped("操作成功、复位成功   "), ""};
    QTest::newRow("identity number")
        << "Button19" << compact("AA 00 01 26 27 BB")
        << QStringList{stamped("操作成功   "), "返回卡号为:" + kNumber, ""};
    QTest::newRow("file identifier")
        << "Button22" << compact("AA 00 01 27 26 BB")
        << QStringList{stamped("操作成功   "), "返回卡号为:" + kFile, ""};
    // Nothing has been activated yet.
    QTest::newRow("send data") << "Button36" << compact("AA 00 05 0D 03 05 00 00 0E BB")
                               << QStringList{stamped("操作失败   "), "卡不存在....", ""};
}

void TypeBPageTest::operations() {
    QFETCH(QString, button);
    QFETCH(QString, frame);
    QFETCH(QStringList, report);
    TypeBWindow w;
    w.click(button.toLatin1().constData());
    QCOMPARE(w.frames(), QStringList{frame});
    QCOMPARE(w.f.log(), report);
    QVERIFY(w.f.errors.messages.isEmpty());
}

void TypeBPageTest::readsSucceedWithStartValues_data() {
    addFieldButtonRows({"all.json", "typeb.json"},
                       {"Button31", "Button33", "Button19", "Button22"});
}

// A newcomer's first click gets a real answer on each field file that holds the family.
void TypeBPageTest::readsSucceedWithStartValues() {
    QFETCH(QString, field);
    QFETCH(QString, button);
    const QString first = firstLineOfAClick<TypeBWindow>(field, button);
    QVERIFY2(first.startsWith(QStringLiteral("操作成功")), qPrintable(first));
}

// The send data's own failure report with no reply, then, once Attrib has made the card
// active, the default data: a REQB, which an active card leaves unanswered (the reader times
// out), and an APDU, which it answers.
void TypeBPageTest::attribThenSendData() {
    TypeBWindow w;
    w.f.control.injectFault(rfid::SimFault::NoReply, 0, 1);
    w.click("Button36");
    QCOMPARE(w.f.log(), (QStringList{stamped("操作失败   "), "无数据接收..", ""}));
    w.f.clearLog();
    w.click("Button33");
    w.find<QLineEdit>("Edit77")->setText("050000");
    w.click("Button36");
    QCOMPARE(w.f.log().mid(2), (QStringList{stamped("操作失败   "), "通讯超时 ....", ""}));
    w.f.clearLog();
    w.find<QLineEdit>("Edit77")->setText("00 84 00 00 08");
    w.click("Button36");
    const QString challenge = w.f.log().value(1);
    QVERIFY2(challenge.startsWith(QStringLiteral("操作后的数据串为：")) &&
                 challenge.endsWith("9000") && challenge.size() == 9 + 16 + 4,
             qPrintable(challenge));
    QCOMPARE(w.frames().value(3), compact("AA 00 07 0D 05 00 84 00 00 08 83 BB"));
}

void TypeBPageTest::resetRefillsTheAttribFieldOnSuccessOnly() {
    TypeBWindow w(0, "typeb.json");
    auto* pupi = w.find<QLineEdit>("Edit76");
    pupi->setText("5A 42 7E 01");
    w.f.control.injectFault(rfid::SimFault::ErrorCode, 0x83, 1);
    QVERIFY(QMetaObject::invokeMethod(w.page(), "Button34Click"));
    QCOMPARE(w.f.log(), (QStringList{stamped("操作失败   "), "卡不存在....", ""}));
    QCOMPARE(pupi->text(), QStringLiteral("5A 42 7E 01"));

    w.f.clearLog();
    QVERIFY(QMetaObject::invokeMethod(w.page(), "Button34Click"));
    QCOMPARE(w.frames().value(1), compact("AA 00 01 0C 0D BB"));
    QCOMPARE(w.f.log(), (QStringList{stamped("操作成功   "), "", "卡的序列号为：41300A10", ""}));
    QCOMPARE(pupi->text(), QStringLiteral("41300A10"));
    // Ready for the next Attrib.
    w.f.clearLog();
    w.click("Button33");
    QCOMPARE(w.frames().value(2), compact("AA 00 05 0B 41 30 0A 10 65 BB"));
    QCOMPARE(w.f.log().value(0), stamped("操作成功、复位成功   "));
}

void TypeBPageTest::loopWaits_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("replies");
    QTest::addColumn<qint64>("interval");
    // The request's loop pauses with the reply wait, which the request's reply ends at once.
    QTest::newRow("CheckBox11: request, Delay, a reply")
        << "CheckBox11"
        << "09" << true << qint64(roundsForReplyWait() + roundsForReplyWait());
    QTest::newRow("CheckBox11: request, Delay, margin 10, no reply")
        << "CheckBox11"
        << "09" << false
        << qint64(roundsForNoReply(kRequestReplyWaitMs) + roundsForNoReply(kWaitTimeMs + 10));
    // The identity card's loops always wait the full wait time, without a margin.
    QTest::newRow("CheckBox13: identity number, Delayy, margin 0")
        << "CheckBox13"
        << "26" << true << qint64(roundsForReplyWait() + roundsForFullWait(kWaitTimeMs));
    QTest::newRow("CheckBox14: file identifier, Delayy, margin 0")
        << "CheckBox14"
        << "27" << true << qint64(roundsForReplyWait() + roundsForFullWait(kWaitTimeMs));
}

void TypeBPageTest::loopWaits() {
    QFETCH(QString, box);
    QFETCH(QString, command);
    QFETCH(bool, replies);
    QFETCH(qint64, interval);
    TypeBWindow w(kMsPerRound);
    QCOMPARE(w.loopIntervals(box.toLatin1().constData(), replies),
             std::vector<std::int64_t>(3, interval));
    QCOMPARE(w.f.recording.frames.size(), std::size_t(4));
    for (const QString& frame : w.frames()) {
        QCOMPARE(frame.mid(6, 2), command);
    }
    // The box is found clear after the last pause: a started pass finishes.
    QVERIFY(w.f.clock.ticks >= w.f.recording.frames.back().tick + interval);
}

void TypeBPageTest::pageChangeClearsOnlyTheRequestLoop() {
    TypeBWindow w;
    w.f.window->show();
    for (const char* box : {"CheckBox11", "CheckBox13", "CheckBox14"}) {
        w.find<QCheckBox>(box)->setChecked(true);
    }
    w.find<QTabWidget>("PageControl1")->setCurrentIndex(0);
    QVERIFY(!w.find<QCheckBox>("CheckBox11")->isChecked());
    QVERIFY(w.find<QCheckBox>("CheckBox13")->isChecked());
    QVERIFY(w.find<QCheckBox>("CheckBox14")->isChecked());
}

QTEST_MAIN(TypeBPageTest)
#include "typeb_page_test.moc"
