// The S50/S70 page in the window, offscreen, on the simulated reader with the field the program
// starts on: start state, each operation's frame and lines, the loops' order, waits, margins
// and stop rule, the address switch and the guard against locking a sector.

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "app/loop_statistics_panel.h"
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

// The field the program starts on: an S50, UID C4 7E 12 9B, fresh keys, text in block 16 and
// the value 34816 (00 88 00 00 as stored) in block 4, and an Ultralight.
const QString kUid = QStringLiteral("C47E129B");
const QString kBlock16 = QStringLiteral(
    "48656C6C6F2066726F6D2053353021"
    "20");
const QString kZeros = QString(32, QLatin1Char('0'));
// A fresh trailer read with key A: key A reads as zeros, key B may be read.
const QString kFreshTrailer = QStringLiteral("000000000000FF078069FFFFFFFFFFFF");

// The wait time Edit22 holds at start, and the reply wait of the card number's read.
constexpr int kWaitTimeMs = 100;
constexpr int kCardNumberReplyWaitMs = 300;

// The S50/S70 page's tab.
constexpr int kMifareTab = 2;

// The window with a field file loaded (the all-families one by default) and the S50/S70 page
// shown.
struct MifareWindow : apptest::PageWindow {
    explicit MifareWindow(int msPerPass = 0, const char* field = "all.json")
        : PageWindow(kMifareTab, field, msPerPass) {}
};

}  // namespace

class MifarePageTest : public QObject {
    Q_OBJECT
private slots:
    void startState();
    void operations_data();
    void operations();
    void eachValueOperationTakesItsOwnFields();
    void readsSucceedWithStartValues_data();
    void readsSucceedWithStartValues();
    void readCardNumberChoices();
    void sevenByteUidShowsItsFirstFourBytes();
    void addressSwitch();
    void loopWaits_data();
    void loopWaits();
    void writeThenReadLoop();
    void untickingContinuousWriteMidWait();
    void pageChangeClearsThreeBoxes();
    void checkBox2ClickLooksOnlyAtItsBox();
    void writeThatWouldLockASectorAsksFirst();
    void loopEndsWhenTheLockingWriteIsDeclined();
};

void MifarePageTest::startState() {
    MifareWindow w;
    auto* pages = w.find<QTabWidget>("PageControl1");
    QCOMPARE(pages->tabText(2), QStringLiteral("S50/S70"));
    QVERIFY(!pages->isTabVisible(2));
    QCOMPARE(pages->widget(2)->objectName(), QStringLiteral("TabSheet2"));

    const struct {
        const char* name;
        const char* text;
    } texts[] = {
        {"Button8", "读卡"},
        {"Button9", "写卡"},
        {"Button16", "Halt"},
        {"Button29", "读卡号"},
        {"Button26", "初始化"},
        {"Button10", "加值"},
        {"Button15", "减值"},
        {"CheckBox2", "连续读      "},
        {"CheckBox1", "连续写        "},
        {"CheckBox4", "连续读        "},
        {"CheckBox12", "CheckBox12"},
        {"RadioButton2", "10"},
        {"RadioButton1", "11"},
    };
    for (const auto& each : texts) {
        QCOMPARE(w.find<QAbstractButton>(each.name)->text(), QString::fromUtf8(each.text));
    }
    for (const char* box : {"CheckBox2", "CheckBox1", "CheckBox4", "CheckBox12"}) {
        QVERIFY2(!w.find<QCheckBox>(box)->isChecked(), box);
    }
    QVERIFY(!w.find<QRadioButton>("RadioButton1")->isChecked());
    QVERIFY(!w.find<QRadioButton>("RadioButton2")->isChecked());

    // Each pair starts on its first button, inside its own box.
    const struct {
        const char* box;
        const char* first;
        const char* second;
        const char* firstCaption;
        const char* secondCaption;
    } pairs[] = {
        {"GroupBox7", "reqi", "reqa", "Idle", "All"},
        {"GroupBox8", "keya", "keyb", "Key A", "Key B"},
        {"GroupBox9", "reqii", "reqaa", "Idle", "All"},
        {"GroupBox10", "keyaa", "keybb", "Key A", "Key B"},
        {"Panel71", "reql5", "reqa5", "Idle", "All"},
        {"Panel72", "nohalt", "yeshalt", "no halt", "halt"},
        {"GroupBox12", "reqiii", "reqaaa", "Idle", "All"},
        {"GroupBox13", "keyaaa", "keybbb", "Key A", "Key B"},
        {"GroupBox14", "reqiiii", "reqaaaa", "Idle", "All"},
        {"GroupBox15", "keyaaaa", "keybbbb", "Key A", "Key B"},
        {"GroupBox16", "reqiiiii", "reqaaaaa", "Idle", "All"},
        {"GroupBox17", "keyaaaaa", "keybbbbb", "Key A", "Key B"},
    };
    for (const auto& pair : pairs) {
        auto* box = w.find<QWidget>(pair.box);
        auto* first = box->findChild<QRadioButton*>(QLatin1String(pair.first));
        auto* second = box->findChild<QRadioButton*>(QLatin1String(pair.second));
        QVERIFY2(first && second, pair.box);
        QVERIFY2(first->isChecked() && !second->isChecked(), pair.box);
        QCOMPARE(first->text(), QLatin1String(pair.firstCaption));
        QCOMPARE(second->text(), QLatin1String(pair.secondCaption));
    }

    const struct {
        const char* name;
        const char* text;
    } fields[] = {
        {"Edit3", "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF"},
        {"Edit57", "01"},
        {"Edit59", "00 88 00 00"},
        {"Edit58", "FF FF FF FF FF FF"},
        {"Edit1", "01"},
        {"Edit2", "00 20 00 00"},
        {"Edit5", "FF FF FF FF FF FF"},
        {"Edit10", "01"},
        {"Edit8", "00 20 00 00"},
        {"Edit7", "FF FF FF FF FF FF"},
    };
    for (const auto& each : fields) {
        QCOMPARE(w.find<QLineEdit>(each.name)->text(), QString::fromUtf8(each.text));
    }

    const QStringList keys = {"A0 A1 A2 A3 A4 A5", "5C 2E 91 7D 36 E4", "FF FF FF FF FF FF"};
    const QStringList counts = {"01", "02", "03", "04"};
    const struct {
        const char* name;
        const char* text;
        QStringList items;
    } lists[] = {
        {"ComboBox6", "04", counts},
        {"ComboBox4", "FF FF FF FF FF FF", keys},
        {"ComboBox8", "01", counts},
        {"ComboBox9", "FF FF FF FF FF FF", keys},
    };
    for (const auto& list : lists) {
        auto* combo = w.find<QComboBox>(list.name);
        QVERIFY2(combo->isEditable(), list.name);
        QCOMPARE(combo->currentText(), QLatin1String(list.text));
        QStringList items;
        for (int i = 0; i < combo->count(); ++i) {
            items.append(combo->itemText(i));
        }
        QCOMPARE(items, list.items);
    }
    for (const char* start : {"ComboBox3", "ComboBox7"}) {
        auto* combo = w.find<QComboBox>(start);
        QCOMPARE(combo->currentText(), QStringLiteral("10"));
        QCOMPARE(combo->count(), 64);
        QCOMPARE(combo->itemText(0), QStringLiteral("00"));
        QCOMPARE(combo->itemText(63), QStringLiteral("3f"));
    }
}

void MifarePageTest::operations_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QStringList>("report");
    // Sector 1's value block holds 34816: 00 88 00 00 as stored.
    QTest::newRow("read") << "Button8" << compact("AA 00 0A 20 00 04 10 FF FF FF FF FF FF 3E BB")
                          << QStringList{stamped("操作成功   "), "卡号为:" + kUid,
                                         "卡的数据为:" + kBlock16 + kZeros + kZeros + kFreshTrailer,
                                         ""};
    QTest::newRow("write") << "Button9"
                           << compact(
                                  "AA 00 1A 21 00 01 10 FF FF FF FF FF FF FF FF FF FF FF FF FF "
                                  "FF FF FF FF FF FF FF FF FF 2A BB")
                           << QStringList{stamped("操作成功   "), "卡号为:" + kUid};
    QTest::newRow("initialise") << "Button26"
                                << compact("AA 00 0D 22 00 01 FF FF FF FF FF FF 00 88 00 00 A6 BB")
                                << QStringList{stamped("操作成功   "), "返回卡ID号为:" + kUid, ""};
    QTest::newRow("increment") << "Button10"
                               << compact("AA 00 0D 24 00 01 FF FF FF FF FF FF 00 20 00 00 08 BB")
                               << QStringList{stamped("操作成功   "), "返回卡ID号为:" + kUid,
                                              "剩余值为为: 00A80000", ""};
    QTest::newRow("decrement") << "Button15"
                               << compact("AA 00 0D 23 00 01 FF FF FF FF FF FF 00 20 00 00 0F BB")
                               << QStringList{stamped("操作成功   "), "返回卡ID号为:" + kUid,
                                              "剩余值为为: 00680000", ""};
    // The field holds an Ultralight too: anticollision chooses the S50, and both answered.
    QTest::newRow("card number") << "Button29" << compact("AA 00 03 25 26 00 00 BB")
                                 << QStringList{stamped("操作成功   "), "", "返回卡号为:" + kUid,
                                                QStringLiteral("检测到的卡的数量为多张卡.."), ""};
    // Nothing selected the card before the halt.
    QTest::newRow("halt") << "Button16" << compact("AA 00 01 06 07 BB")
                          << QStringList{stamped("HALT操作失败   "), "卡不存在....", ""};
}

void MifarePageTest::operations() {
    QFETCH(QString, button);
    QFETCH(QString, frame);
    QFETCH(QStringList, report);
    MifareWindow w;
    w.click(button.toLatin1().constData());
    QCOMPARE(w.frames(), QStringList{frame});
    QCOMPARE(w.f.log(), report);
    QVERIFY(w.f.errors.messages.isEmpty());
}

// The three value groups start alike; given each a sector, key and value of its own, each
// operation must send its own.
void MifarePageTest::eachValueOperationTakesItsOwnFields() {
    MifareWindow w;
    const struct {
        const char* button;
        const char* sector;
        const char* key;
        const char* value;
        const char* command;
    } groups[] = {
        {"Button26", "Edit57", "Edit58", "Edit59", "22"},
        {"Button10", "Edit1", "Edit5", "Edit2", "24"},
        {"Button15", "Edit10", "Edit7", "Edit8", "23"},
    };
    int n = 0;
    for (const auto& group : groups) {
        ++n;
        w.find<QLineEdit>(group.sector)->setText(QStringLiteral("0%1").arg(n));
        w.find<QLineEdit>(group.key)->setText(QStringLiteral("A%1 A%1 A%1 A%1 A%1 A%1").arg(n));
        w.find<QLineEdit>(group.value)->setText(QStringLiteral("00 00 00 0%1").arg(n));
    }
    n = 0;
    for (const auto& group : groups) {
        ++n;
        w.click(group.button);
        const QString frame = w.frames().last();
        const QString digit = QString::number(n);
        QCOMPARE(frame.mid(6, 2), QString::fromLatin1(group.command));
        QCOMPARE(frame.mid(10, 2), "0" + digit);
        QCOMPARE(frame.mid(12, 12), ("A" + digit).repeated(6));
        QCOMPARE(frame.mid(24, 8), "0000000" + digit);
    }
}

void MifarePageTest::readsSucceedWithStartValues_data() {
    addFieldButtonRows({"all.json", "mifare.json", "mifare-s70.json", "mifare-7byte.json"},
                       {"Button8", "Button29"});
}

// A newcomer's first click on a read gets a real answer on each field file the family ships.
void MifarePageTest::readsSucceedWithStartValues() {
    QFETCH(QString, field);
    QFETCH(QString, button);
    QCOMPARE(firstLineOfAClick<MifareWindow>(field, button), stamped("操作成功   "));
}

void MifarePageTest::readCardNumberChoices() {
    // A field of one card, which the halt leaves empty for an "Idle" request.
    MifareWindow w(0, "mifare.json");
    const QString oneCardUid = QStringLiteral("3E5A91C7");
    // Halted after the read, the card answers only a wake-up (All).
    w.find<QRadioButton>("yeshalt")->click();
    w.click("Button29");
    w.f.clearLog();
    w.find<QRadioButton>("nohalt")->click();
    w.click("Button29");
    QCOMPARE(w.f.log().value(0), stamped("读卡号操作失败   "));
    QCOMPARE(w.f.log().value(1), QStringLiteral("卡不存在...."));
    w.f.clearLog();
    w.find<QRadioButton>("reqa5")->click();
    w.click("Button29");
    QCOMPARE(w.f.log().value(2), "返回卡号为:" + oneCardUid);
    QCOMPARE(w.frames(),
             (QStringList{compact("AA 00 03 25 26 01 01 BB"), compact("AA 00 03 25 26 00 00 BB"),
                          compact("AA 00 03 25 52 00 74 BB")}));
    // Halt after a read that selected the card.
    w.f.clearLog();
    w.click("Button16");
    QCOMPARE(w.f.log(), (QStringList{stamped("HALT操作成功   "), ""}));
}

// The reader returns the first four bytes of a 7-byte UID as the card number of a read, and the
// whole UID after the count byte of the card-number command; both reports show the first four,
// and the block data keeps its place.
void MifarePageTest::sevenByteUidShowsItsFirstFourBytes() {
    MifareWindow w(0, "mifare-7byte.json");
    w.click("Button29");
    QCOMPARE(w.f.log().value(2), QStringLiteral("返回卡号为:04516B72"));
    w.f.clearLog();
    w.click("Button8");
    QCOMPARE(w.f.log().value(1), QStringLiteral("卡号为:04516B72"));
    QVERIFY2(w.f.log().value(2).startsWith("卡的数据为:536576656E2D62797465205549442020"),
             qPrintable(w.f.log().join('\n')));
}

void MifarePageTest::addressSwitch() {
    MifareWindow w;
    auto* setadd = w.find<QComboBox>("setadd");
    w.find<QRadioButton>("RadioButton1")->click();
    QCOMPARE(setadd->currentText(), QStringLiteral("11"));
    QCOMPARE(w.f.window->session().setadd, std::string("11"));
    w.click("Button16");
    QCOMPARE(w.frames().value(0), compact("AA 11 01 06 16 BB"));
    w.find<QRadioButton>("RadioButton2")->click();
    QCOMPARE(setadd->currentIndex(), 16);
    QCOMPARE(w.f.window->session().setadd, std::string("10"));
    // Every page's frames go there: the system commands page too.
    w.f.window->N10Click();
    w.find<QPushButton>("Button4")->click();
    QCOMPARE(w.frames().value(1), compact("AA 10 01 83 92 BB"));
}

void MifarePageTest::loopWaits_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("replies");
    QTest::addColumn<qint64>("interval");
    // An operation's own reply wait, then the loop's wait of the wait time plus its margin. A
    // loop's reply wait still finds the operation's reply there and ends after one pass.
    QTest::newRow("CheckBox2: Delayy, margin 0")
        << "CheckBox2" << true << qint64(roundsForReplyWait() + roundsForFullWait(kWaitTimeMs));
    QTest::newRow("CheckBox1: Delayy, margin 10")
        << "CheckBox1" << true
        << qint64(roundsForReplyWait() + roundsForFullWait(kWaitTimeMs + 10));
    QTest::newRow("CheckBox4: Delay, a reply")
        << "CheckBox4" << true << qint64(roundsForReplyWait() + roundsForReplyWait());
    QTest::newRow("CheckBox4: Delay, margin 10, no reply")
        << "CheckBox4" << false
        << qint64(roundsForNoReply(kCardNumberReplyWaitMs) + roundsForNoReply(kWaitTimeMs + 10));
}

void MifarePageTest::loopWaits() {
    QFETCH(QString, box);
    QFETCH(bool, replies);
    QFETCH(qint64, interval);
    MifareWindow w(kMsPerRound);
    QCOMPARE(w.loopIntervals(box.toLatin1().constData(), replies),
             std::vector<std::int64_t>(3, interval));
    QCOMPARE(w.f.recording.frames.size(), std::size_t(4));
}

void MifarePageTest::writeThenReadLoop() {
    MifareWindow w(kMsPerRound);
    auto* box = w.find<QCheckBox>("CheckBox12");
    w.f.duringWaits = [&] {
        if (w.f.recording.frames.size() >= 4) {
            box->setChecked(false);
        }
    };
    box->click();
    const QStringList frames = w.frames();
    QCOMPARE(frames.size(), 4);
    for (int i = 0; i < frames.size(); ++i) {
        QCOMPARE(frames[i].mid(6, 2), i % 2 == 0 ? QStringLiteral("21") : QStringLiteral("20"));
    }
    // Write, wait, read, wait: each wait the wait time plus 10 ms after a reply wait of one pass.
    const std::int64_t interval = roundsForReplyWait() + roundsForFullWait(kWaitTimeMs + 10);
    QCOMPARE(w.f.frameIntervals(), (std::vector<std::int64_t>{interval, interval, interval}));
    // The last wait ran out before the box was found clear.
    QVERIFY(w.f.clock.ticks >= w.f.recording.frames.back().tick + interval);
}

void MifarePageTest::untickingContinuousWriteMidWait() {
    MifareWindow w(kMsPerRound);
    auto* box = w.find<QCheckBox>("CheckBox1");
    w.f.duringWaits = [&] {
        if (!w.f.recording.frames.empty() &&
            w.f.clock.ticks == w.f.recording.frames.front().tick + 50) {
            box->setChecked(false);
        }
    };
    box->click();
    QCOMPARE(w.f.recording.frames.size(), std::size_t(1));
    // The wait was finished, not cut short.
    QVERIFY(w.f.clock.ticks >= w.f.recording.frames.front().tick + roundsForReplyWait() +
                                   roundsForFullWait(kWaitTimeMs + 10));
}

void MifarePageTest::pageChangeClearsThreeBoxes() {
    MifareWindow w;
    w.f.window->show();
    const char* boxes[] = {"CheckBox2", "CheckBox1", "CheckBox4", "CheckBox12"};
    for (const char* box : boxes) {
        w.find<QCheckBox>(box)->setChecked(true);
    }
    w.find<QTabWidget>("PageControl1")->setCurrentIndex(0);
    QVERIFY(!w.find<QCheckBox>("CheckBox2")->isChecked());
    QVERIFY(!w.find<QCheckBox>("CheckBox1")->isChecked());
    QVERIFY(!w.find<QCheckBox>("CheckBox4")->isChecked());
    QVERIFY(w.find<QCheckBox>("CheckBox12")->isChecked());
}

void MifarePageTest::checkBox2ClickLooksOnlyAtItsBox() {
    MifareWindow w;
    w.find<QCheckBox>("CheckBox12")->setChecked(true);
    QVERIFY(
        QMetaObject::invokeMethod(w.f.window->findChild<QWidget*>("TabSheet2"), "CheckBox2Click"));
    QVERIFY(w.frames().isEmpty());
}

void MifarePageTest::writeThatWouldLockASectorAsksFirst() {
    MifareWindow w;
    w.find<QComboBox>("ComboBox7")->setEditText("0f");
    // Access bytes FF FF FF: no inverted copy matches.
    w.find<QLineEdit>("Edit3")->setText("FF FF FF FF FF FF FF FF FF 69 FF FF FF FF FF FF");
    w.f.dialogs.confirmations = {false};
    w.click("Button9");
    QCOMPARE(w.f.dialogs.questions.size(), 1);
    QVERIFY2(w.f.dialogs.questions[0].contains(QStringLiteral("15")),
             qPrintable(w.f.dialogs.questions[0]));
    QVERIFY(w.frames().isEmpty());
    QVERIFY(w.f.errors.messages.isEmpty());

    w.f.dialogs.confirmations = {true};
    w.click("Button9");
    QCOMPARE(w.frames().size(), 1);
    QCOMPARE(w.f.log().value(0), stamped("操作成功   "));
    // The sector is locked now, as on a real card.
    w.f.clearLog();
    w.find<QComboBox>("ComboBox3")->setEditText("0c");
    w.click("Button8");
    QCOMPARE(w.f.log().value(1), QStringLiteral("密码认证没通过...."));

    // A well-formed trailer goes out without a question.
    w.find<QComboBox>("ComboBox7")->setEditText("07");
    w.find<QLineEdit>("Edit3")->setText("FF FF FF FF FF FF FF 07 80 69 FF FF FF FF FF FF");
    w.click("Button9");
    QCOMPARE(w.f.dialogs.questions.size(), 2);
    QCOMPARE(w.frames().size(), 3);
}

void MifarePageTest::loopEndsWhenTheLockingWriteIsDeclined() {
    MifareWindow w(kMsPerRound);
    w.find<QComboBox>("ComboBox7")->setEditText("0f");
    w.find<QLineEdit>("Edit3")->setText("FF FF FF FF FF FF 00 00 00 69 FF FF FF FF FF FF");
    w.f.dialogs.confirmations = {false};
    w.find<QCheckBox>("CheckBox12")->click();
    // Neither the write nor the read after it went out, and the loop returned.
    QVERIFY(w.frames().isEmpty());
    QCOMPARE(w.f.dialogs.questions.size(), 1);
    QVERIFY(w.f.errors.messages.isEmpty());
    // Its box says that it ended, and the refused pass is no pass.
    QVERIFY(!w.find<QCheckBox>("CheckBox12")->isChecked());
    auto* tally = w.find<LoopStatisticsPanel>("LoopStatisticsPanel");
    QVERIFY2(tally->text().startsWith(QStringLiteral("已停止  循环 0 次  失败 0")),
             qPrintable(tally->text()));
}

QTEST_MAIN(MifarePageTest)
#include "mifare_page_test.moc"
