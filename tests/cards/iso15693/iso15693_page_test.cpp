// The ISO15693 page in the window, offscreen, on the simulated reader: start state, each row's
// frame and lines, the start values on both field files, a UID copied from the log, and the
// three loops' waits, margins and stop rule.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "tests/app/loop_timing.h"
#include "tests/app/page_window.h"

using apptest::compact;
using apptest::kMsPerRound;
using apptest::roundsForNoReply;
using apptest::roundsForReplyWait;
using apptest::stamped;

namespace {

// The tag of the field the program starts on, UID E0 04 01 50 2A 6C 31 D4, holding an NDEF
// text record from block 1 on.
const QString kLinkUid = QStringLiteral("D4316C2A500104E0");
const QString kBlocks1To5 = QStringLiteral("0316D101125402656E48656C6C6F2C2076696369");

constexpr int kWaitTimeMs = 100;
constexpr int kInventoryWaitMs = 1000;
constexpr int kWaitMs = 500;

constexpr int kIso15693Tab = 5;

struct Iso15693Window : apptest::PageWindow {
    explicit Iso15693Window(int msPerPass = 0, const char* field = "all.json")
        : PageWindow(kIso15693Tab, field, msPerPass) {}
};

}  // namespace

class Iso15693PageTest : public QObject {
    Q_OBJECT
private slots:
    void startState();
    void operations_data();
    void operations();
    void startValuesOnBothFieldFiles_data();
    void startValuesOnBothFieldFiles();
    void uidCopiedFromTheInventoryRecordLine();
    void loopWaits_data();
    void loopWaits();
    void untickingCheckBox6DuringAReadSendsNoFurtherRead();
    void pageChangeClearsTheThreeBoxes();
};

void Iso15693PageTest::startState() {
    Iso15693Window w;
    auto* pages = w.find<QTabWidget>("PageControl1");
    QCOMPARE(pages->tabText(kIso15693Tab), QStringLiteral("ISO15693"));
    QCOMPARE(pages->widget(kIso15693Tab)->objectName(), QStringLiteral("TabSheet6"));

    const struct {
        const char* name;
        const char* text;
    } buttons[] = {
        {"Button37", "防冲突"},       {"Button38", "卡片读"},     {"Button39", "卡片写"},
        {"Button40", "锁定块"},       {"Button42", "选择卡"},     {"Button44", "写AFI"},
        {"Button45", "锁定AFI"},      {"Button46", "写DSFID"},    {"Button47", "锁定DSFID"},
        {"Button48", "系统信息"},     {"Button49", "块安全位"},   {"CheckBox5", "连续读   "},
        {"CheckBox6", "连续读     "}, {"CheckBox7", "连续写   "},
    };
    for (const auto& each : buttons) {
        QCOMPARE(w.find<QAbstractButton>(each.name)->text(), QString::fromUtf8(each.text));
    }
    for (const char* box : {"CheckBox5", "CheckBox6", "CheckBox7"}) {
        QVERIFY2(!w.find<QCheckBox>(box)->isChecked(), box);
    }
    const struct {
        const char* name;
        const char* entry;
    } lists[] = {
        {"ComboBox10", "Philips"}, {"ComboBox11", "TI"},      {"ComboBox12", "Philips"},
        {"ComboBox13", "uid"},     {"ComboBox14", "Philips"}, {"ComboBox15", "Philips"},
        {"ComboBox16", "Philips"}, {"ComboBox17", "Philips"}, {"ComboBox18", "Philips"},
        {"ComboBox19", "Philips"},
    };
    for (const auto& each : lists) {
        auto* list = w.find<QComboBox>(each.name);
        QCOMPARE(list->currentText(), QLatin1String(each.entry));
        QVERIFY2(!list->isEditable(), each.name);
        QCOMPARE(list->count(), 4);
        QCOMPARE(list->itemText(0), QStringLiteral("TI"));
        QCOMPARE(list->itemText(3), QStringLiteral("Other"));
    }
    const struct {
        const char* name;
        const char* text;
    } edits[] = {
        {"Edit14", "01"},
        {"Edit13", "05"},
        {"Edit48", "05"},
        {"Edit49", "01"},
        {"Edit16", "11 22 33 44"},
        {"Edit18", "05"},
        {"Edit15", "06"},
        {"Edit17", "08"},
        {"Edit21", "00"},
        {"Edit20", "05"},
        {"Edit55", ""},
        {"Edit50", ""},
        {"Edit19", ""},
        {"Edit28", ""},
        {"Edit32", ""},
        {"Edit36", ""},
        {"Edit38", ""},
        {"Edit41", ""},
        {"Edit43", ""},
    };
    for (const auto& each : edits) {
        QCOMPARE(w.find<QLineEdit>(each.name)->text(), QString::fromUtf8(each.text));
    }
}

void Iso15693PageTest::operations_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QStringList>("report");
    QTest::newRow("inventory") << "Button37" << compact("AA 00 04 10 06 00 00 12 BB")
                               << QStringList{stamped("操作成功   "),
                                              "域内的卡片数量为：01",
                                              "域内的卡片数据为：0000" + kLinkUid,
                                              "第1张卡卡号为：E0 04 01 50 2A 6C 31 D4 ",
                                              "",
                                              ""};
    QTest::newRow("read") << "Button38" << compact("AA 00 04 11 02 01 05 13 BB")
                          << QStringList{stamped("操作成功   "), "标志位为：00",
                                         "读卡返回数据为：" + kBlocks1To5, ""};
    QTest::newRow("write") << "Button39" << compact("AA 00 08 12 42 05 01 11 22 33 44 18 BB")
                           << QStringList{stamped("写卡操作成功   "), "", ""};
    QTest::newRow("lock") << "Button40" << compact("AA 00 03 13 02 05 17 BB")
                          << QStringList{stamped("锁操作成功   "), "", ""};
    // "uid" mode with the UID box empty: the Address flag and no UID.
    QTest::newRow("select") << "Button42" << compact("AA 00 02 15 22 35 BB")
                            << QStringList{stamped("选择卡操作失败   "),
                                           "输入参数或者输入命令格式错误....", ""};
    QTest::newRow("write AFI") << "Button44" << compact("AA 00 03 17 02 06 10 BB")
                               << QStringList{stamped("写AFI操作成功   "), "", ""};
    QTest::newRow("lock AFI") << "Button45" << compact("AA 00 02 18 02 18 BB")
                              << QStringList{stamped("锁定AFI操作成功   "), "", ""};
    QTest::newRow("write DSFID") << "Button46" << compact("AA 00 03 19 02 08 10 BB")
                                 << QStringList{stamped("写DSFID操作成功   "), "", ""};
    QTest::newRow("lock DSFID") << "Button47" << compact("AA 00 02 1A 02 1A BB")
                                << QStringList{stamped("锁定DSFID操作成功   "), "", ""};
    QTest::newRow("system information") << "Button48" << compact("AA 00 02 1B 02 1B BB")
                                        << QStringList{stamped("操作成功   "),
                                                       "  Flags值为： 00",
                                                       "  INFO Flags值为： 0F",
                                                       "  卡UID值为： " + kLinkUid,
                                                       "  DSFID值为： 00",
                                                       "  AFI值为： 00",
                                                       "  Other fields值为： 1B0301",
                                                       ""};
    QTest::newRow("security status")
        << "Button49" << compact("AA 00 04 1C 02 00 05 1F BB")
        << QStringList{stamped("操作成功   "), "标志位为：00", "块安全位状态为：0000000000", ""};
}

void Iso15693PageTest::operations() {
    QFETCH(QString, button);
    QFETCH(QString, frame);
    QFETCH(QStringList, report);
    Iso15693Window w;
    w.click(button.toLatin1().constData());
    QCOMPARE(w.frames(), QStringList{frame});
    QCOMPARE(w.f.log(), report);
    QVERIFY(w.f.errors.messages.isEmpty());
}

void Iso15693PageTest::startValuesOnBothFieldFiles_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("first");
    // One tag: every read answers. Three tags: the unaddressed reads collide.
    QTest::newRow("all.json inventory") << "all.json"
                                        << "Button37"
                                        << "操作成功   ";
    QTest::newRow("all.json read") << "all.json"
                                   << "Button38"
                                   << "操作成功   ";
    QTest::newRow("all.json system information") << "all.json"
                                                 << "Button48"
                                                 << "操作成功   ";
    QTest::newRow("all.json security status") << "all.json"
                                              << "Button49"
                                              << "操作成功   ";
    QTest::newRow("three tags inventory") << "iso15693.json"
                                          << "Button37"
                                          << "操作成功   ";
    QTest::newRow("three tags read") << "iso15693.json"
                                     << "Button38"
                                     << "读卡失败   ";
    QTest::newRow("three tags system information") << "iso15693.json"
                                                   << "Button48"
                                                   << "操作失败   ";
    QTest::newRow("three tags security status") << "iso15693.json"
                                                << "Button49"
                                                << "读卡块安全位失败   ";
}

void Iso15693PageTest::startValuesOnBothFieldFiles() {
    QFETCH(QString, field);
    QFETCH(QString, button);
    QFETCH(QString, first);
    Iso15693Window w(0, field.toLatin1().constData());
    w.click(button.toLatin1().constData());
    QCOMPARE(w.f.log().value(0), stamped(first.toUtf8().constData()));
    if (first.contains(QStringLiteral("失败"))) {
        QCOMPARE(w.f.log().value(1), QStringLiteral("接收卡数据出错...."));
    }
}

// Inventory, then the second tag's UID taken from the record line (least significant byte
// first, as the air carries it, which the boxes' tool tip asks for) pasted into select and into
// the addressed read. The page sends a UID as typed and a tag knows its own order only: the
// per-card line's reversed UID finds no tag.
void Iso15693PageTest::uidCopiedFromTheInventoryRecordLine() {
    Iso15693Window w(0, "iso15693.json");
    w.click("Button37");
    const QString records = w.f.log().value(2);
    const QString prefix = QStringLiteral("域内的卡片数据为：");
    QVERIFY2(records.startsWith(prefix), qPrintable(records));
    // Each record: two bytes, then the UID.
    const QString uid = records.mid(prefix.size() + 20 + 4, 16);
    QCOMPARE(uid, QStringLiteral("029A3B1F000007E0"));
    QVERIFY(w.find<QLineEdit>("Edit19")->toolTip().contains(QStringLiteral("E0 last")));
    w.find<QLineEdit>("Edit19")->setText(uid);
    w.click("Button42");
    QCOMPARE(w.f.log().value(8), stamped("选择卡操作成功   "));
    w.find<QComboBox>("ComboBox10")->setCurrentText(QStringLiteral("uid"));
    w.find<QLineEdit>("Edit55")->setText(uid);
    w.find<QLineEdit>("Edit14")->setText(QStringLiteral("00"));
    w.find<QLineEdit>("Edit13")->setText(QStringLiteral("01"));
    w.click("Button38");
    QCOMPARE(w.frames().value(2), compact("AA 00 0C 11 22 00 01 02 9A 3B 1F 00 00 07 E0 65 BB"));
    QCOMPARE(w.f.log().value(11), stamped("操作成功   "));
    QCOMPARE(w.f.log().value(13), QStringLiteral("读卡返回数据为：4C4F434B"));

    const QString printed = w.f.log().value(4).mid(QStringLiteral("第2张卡卡号为：").size());
    QCOMPARE(printed, QStringLiteral("E0 07 00 00 1F 3B 9A 02 "));
    w.find<QLineEdit>("Edit19")->setText(printed);
    w.click("Button42");
    QCOMPARE(w.frames().value(3), compact("AA 00 0A 15 22 E0 07 00 00 1F 3B 9A 02 66 BB"));
    QVERIFY(w.f.log().contains(stamped("选择卡操作失败   ")));
}

void Iso15693PageTest::loopWaits_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("replies");
    QTest::addColumn<qint64>("interval");
    // The operation's own reply wait, then the loop's Delay of the wait time + 10: a reply ends
    // each after one pass; without a reply both run out.
    for (const char* box : {"CheckBox5", "CheckBox6", "CheckBox7"}) {
        QTest::addRow("%s: a reply", box)
            << box << true << qint64(roundsForReplyWait() + roundsForReplyWait());
    }
    QTest::newRow("CheckBox5: no reply")
        << "CheckBox5" << false
        << qint64(roundsForNoReply(kInventoryWaitMs) + roundsForNoReply(kWaitTimeMs + 10));
    for (const char* box : {"CheckBox6", "CheckBox7"}) {
        QTest::addRow("%s: no reply", box)
            << box << false
            << qint64(roundsForNoReply(kWaitMs) + roundsForNoReply(kWaitTimeMs + 10));
    }
}

void Iso15693PageTest::loopWaits() {
    QFETCH(QString, box);
    QFETCH(bool, replies);
    QFETCH(qint64, interval);
    Iso15693Window w(kMsPerRound);
    QCOMPARE(w.loopIntervals(box.toLatin1().constData(), replies),
             std::vector<std::int64_t>(3, interval));
    const QStringList frames = w.frames();
    QCOMPARE(frames.size(), 4);
    QCOMPARE(frames.count(frames.front()), 4);
}

void Iso15693PageTest::untickingCheckBox6DuringAReadSendsNoFurtherRead() {
    Iso15693Window w(kMsPerRound);
    w.f.control.injectFault(rfid::SimFault::NoReply, 0, -1);
    auto* box = w.find<QCheckBox>("CheckBox6");
    w.f.duringWaits = [&] {
        if (!w.f.recording.frames.empty() &&
            w.f.clock.ticks == w.f.recording.frames.front().tick + 50) {
            box->setChecked(false);
        }
    };
    box->click();
    QCOMPARE(w.frames(), QStringList{compact("AA 00 04 11 02 01 05 13 BB")});
    // The read that was running finished its wait and reported.
    QVERIFY(w.f.clock.ticks >= w.f.recording.frames.front().tick + roundsForNoReply(kWaitMs));
    QVERIFY(!w.f.log().isEmpty());
}

void Iso15693PageTest::pageChangeClearsTheThreeBoxes() {
    Iso15693Window w;
    w.f.window->show();
    for (const char* box : {"CheckBox5", "CheckBox6", "CheckBox7"}) {
        w.find<QCheckBox>(box)->setChecked(true);
    }
    w.find<QTabWidget>("PageControl1")->setCurrentIndex(0);
    for (const char* box : {"CheckBox5", "CheckBox6", "CheckBox7"}) {
        QVERIFY2(!w.find<QCheckBox>(box)->isChecked(), box);
    }
}

QTEST_MAIN(Iso15693PageTest)
#include "iso15693_page_test.moc"
