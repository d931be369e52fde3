// The Ultralight page in the window, offscreen, on the simulated reader with the field the
// program starts on: start state, each operation's frame and lines, the page lists, and the
// loops' order, waits, margins and stop rule.

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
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

// The Ultralight of the field the program starts on: UID 04 A3 5C 1E 7B 29 80, an NFC
// capability container in page 3.
const QString kUid = QStringLiteral("04A35C1E7B2980");
const QString kPages0To3 = QStringLiteral("04A35C731E7B2980CC480000E1100600");

constexpr int kWaitTimeMs = 100;
constexpr int kSerialNumberWaitMs = 300;
constexpr int kReadWaitMs = 800;

constexpr int kUltralightTab = 3;

struct UltralightWindow : apptest::PageWindow {
    explicit UltralightWindow(int msPerPass = 0, const char* field = "all.json")
        : PageWindow(kUltralightTab, field, msPerPass) {}
};

void pick(QListWidget* list, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    list->scrollToItem(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers,
                      list->visualItemRect(list->item(row)).center());
}

}  // namespace

class UltralightPageTest : public QObject {
    Q_OBJECT
private slots:
    void startState();
    void operations_data();
    void operations();
    void readsSucceedWithStartValues_data();
    void readsSucceedWithStartValues();
    void pageListsSendTheDecimalPage();
    void pageListKeepsOneEntrySelected();
    void loopWaits_data();
    void loopWaits();
    void untickingCheckBox10MidWaitSendsNoFurtherWrite();
    void pageChangeClearsTheThreeBoxes();
};

void UltralightPageTest::startState() {
    UltralightWindow w;
    auto* pages = w.find<QTabWidget>("PageControl1");
    QCOMPARE(pages->tabText(kUltralightTab), QStringLiteral("Ultralight"));
    QVERIFY(!pages->isTabVisible(kUltralightTab));
    QCOMPARE(pages->widget(kUltralightTab)->objectName(), QStringLiteral("TabSheet3"));

    const struct {
        const char* name;
        const char* text;
    } texts[] = {
        {"Button55", "Read"},           {"Button17", "Halt"},
        {"Button18", "读卡"},           {"Button54", "Write"},
        {"CheckBox8", "连续读      "},  {"CheckBox9", "连续读      "},
        {"CheckBox10", "连续写      "},
    };
    for (const auto& each : texts) {
        QCOMPARE(w.find<QAbstractButton>(each.name)->text(), QString::fromUtf8(each.text));
    }
    for (const char* box : {"CheckBox8", "CheckBox9", "CheckBox10"}) {
        QVERIFY2(!w.find<QCheckBox>(box)->isChecked(), box);
    }
    const struct {
        const char* box;
        const char* first;
        const char* second;
    } pairs[] = {
        {"GroupBox23", "Uli", "Ula"},
        {"GroupBox24", "Ulii", "Ulaa"},
        {"GroupBox25", "Uliii", "Ulaaa"},
    };
    for (const auto& pair : pairs) {
        auto* box = w.find<QWidget>(pair.box);
        auto* first = box->findChild<QRadioButton*>(QLatin1String(pair.first));
        auto* second = box->findChild<QRadioButton*>(QLatin1String(pair.second));
        QVERIFY2(first && second, pair.box);
        QVERIFY2(first->isChecked() && !second->isChecked(), pair.box);
        QCOMPARE(first->text(), QStringLiteral("Idle"));
        QCOMPARE(second->text(), QStringLiteral("All"));
    }
    QCOMPARE(w.find<QLineEdit>("Edit56")->text(), QStringLiteral("00 00 00 00"));
    QCOMPARE(w.find<QGroupBox>("GroupBox18")->title(), QStringLiteral("Ultralight 卡读写"));
    QCOMPARE(w.find<QGroupBox>("GroupBox19")->title(), QStringLiteral(" 读卡 "));
    QCOMPARE(w.find<QGroupBox>("GroupBox20")->title(), QStringLiteral(" 写卡 "));

    const struct {
        const char* name;
        int row;
    } lists[] = {{"ListBox1", 0}, {"ListBox2", 4}};
    for (const auto& each : lists) {
        auto* list = w.find<QListWidget>(each.name);
        QCOMPARE(list->count(), 16);
        QCOMPARE(list->item(0)->text(), QStringLiteral("00"));
        QCOMPARE(list->item(15)->text(), QStringLiteral("15"));
        QCOMPARE(list->currentRow(), each.row);
        QCOMPARE(list->selectedItems().size(), 1);
        QCOMPARE(list->viewport()->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(list->palette().color(QPalette::Base), QColor(Qt::gray));
    }
}

void UltralightPageTest::operations_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QStringList>("report");
    QTest::newRow("serial number")
        << "Button55" << compact("AA 00 02 E3 00 E1 BB")
        << QStringList{stamped("读卡号 操作成功   "), "卡号为:" + kUid, ""};
    QTest::newRow("read") << "Button18" << compact("AA 00 03 E0 00 00 E3 BB")
                          << QStringList{stamped("读卡 操作成功   "),
                                         "读卡返回数据为: " + kPages0To3, "卡ID号为:" + kUid, ""};
    QTest::newRow("write") << "Button54" << compact("AA 00 08 E1 00 01 04 00 00 00 00 EC BB")
                           << QStringList{stamped("写卡操作成功   "), "卡号为:" + kUid, ""};
    // Nothing selected a card before the halt.
    QTest::newRow("halt") << "Button17" << compact("AA 00 01 06 07 BB")
                          << QStringList{stamped("HALT操作失败   "), "卡不存在....", ""};
}

void UltralightPageTest::operations() {
    QFETCH(QString, button);
    QFETCH(QString, frame);
    QFETCH(QStringList, report);
    UltralightWindow w;
    w.click(button.toLatin1().constData());
    QCOMPARE(w.frames(), QStringList{frame});
    QCOMPARE(w.f.log(), report);
    QVERIFY(w.f.errors.messages.isEmpty());
}

void UltralightPageTest::readsSucceedWithStartValues_data() {
    addFieldButtonRows({"all.json", "ultralight.json"}, {"Button55", "Button18"});
}

// A newcomer's first click on a read gets a real answer on each field file the family ships.
void UltralightPageTest::readsSucceedWithStartValues() {
    QFETCH(QString, field);
    QFETCH(QString, button);
    const char* success = button == "Button55" ? "读卡号 操作成功   " : "读卡 操作成功   ";
    QCOMPARE(firstLineOfAClick<UltralightWindow>(field, button), stamped(success));
}

void UltralightPageTest::pageListsSendTheDecimalPage() {
    UltralightWindow w;
    w.f.window->show();
    pick(w.find<QListWidget>("ListBox1"), 10);
    w.click("Button18");
    pick(w.find<QListWidget>("ListBox2"), 9);
    w.find<QRadioButton>("Ulaaa")->click();
    w.find<QLineEdit>("Edit56")->setText("de ad be ef");
    w.click("Button54");
    w.click("Button17");
    w.find<QRadioButton>("Ula")->click();
    w.click("Button55");
    QCOMPARE(w.frames(),
             (QStringList{compact("AA 00 03 E0 00 0A E9 BB"),
                          compact("AA 00 08 E1 01 01 09 DE AD BE EF C2 BB"),
                          compact("AA 00 01 06 07 BB"), compact("AA 00 02 E3 01 E0 BB")}));
    // The halt found the card the write selected; the wake-up brought it back.
    QCOMPARE(w.f.log().value(7), stamped("HALT操作成功   "));
    QCOMPARE(w.f.log().value(9), stamped("读卡号 操作成功   "));
}

void UltralightPageTest::pageListKeepsOneEntrySelected() {
    UltralightWindow w;
    w.f.window->show();
    auto* list = w.find<QListWidget>("ListBox2");
    pick(list, 4, Qt::ControlModifier);
    QCOMPARE(list->selectedItems().size(), 1);
    QCOMPARE(list->currentRow(), 4);
    pick(list, 7, Qt::ControlModifier);
    QCOMPARE(list->selectedItems().size(), 1);
    QCOMPARE(list->currentRow(), 7);
}

void UltralightPageTest::loopWaits_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("replies");
    QTest::addColumn<qint64>("interval");
    // The operation's own reply wait, then the loop's wait. A reply wait finds the operation's
    // reply there and ends after one pass; without a reply both run out.
    QTest::newRow("CheckBox8: Delay, a reply")
        << "CheckBox8" << true << qint64(roundsForReplyWait() + roundsForReplyWait());
    QTest::newRow("CheckBox8: Delay, margin 10, no reply")
        << "CheckBox8" << false
        << qint64(roundsForNoReply(kSerialNumberWaitMs) + roundsForNoReply(kWaitTimeMs + 10));
    QTest::newRow("CheckBox9: Delay, a reply")
        << "CheckBox9" << true << qint64(roundsForReplyWait() + roundsForReplyWait());
    QTest::newRow("CheckBox9: Delay, margin 50, no reply")
        << "CheckBox9" << false
        << qint64(roundsForNoReply(kReadWaitMs) + roundsForNoReply(kWaitTimeMs + 50));
    QTest::newRow("CheckBox10: Delayy, margin 100")
        << "CheckBox10" << true
        << qint64(roundsForReplyWait() + roundsForFullWait(kWaitTimeMs + 100));
}

void UltralightPageTest::loopWaits() {
    QFETCH(QString, box);
    QFETCH(bool, replies);
    QFETCH(qint64, interval);
    UltralightWindow w(kMsPerRound);
    // Run, wait, test: four runs of the box's own operation, evenly spaced.
    QCOMPARE(w.loopIntervals(box.toLatin1().constData(), replies),
             std::vector<std::int64_t>(3, interval));
    const QStringList frames = w.frames();
    QCOMPARE(frames.size(), 4);
    QCOMPARE(frames.count(frames.front()), 4);
}

void UltralightPageTest::untickingCheckBox10MidWaitSendsNoFurtherWrite() {
    UltralightWindow w(kMsPerRound);
    auto* box = w.find<QCheckBox>("CheckBox10");
    w.f.duringWaits = [&] {
        if (!w.f.recording.frames.empty() &&
            w.f.clock.ticks == w.f.recording.frames.front().tick + 50) {
            box->setChecked(false);
        }
    };
    box->click();
    QCOMPARE(w.frames(), QStringList{compact("AA 00 08 E1 00 01 04 00 00 00 00 EC BB")});
    // The wait was finished, not cut short.
    QVERIFY(w.f.clock.ticks >= w.f.recording.frames.front().tick + roundsForReplyWait() +
                                   roundsForFullWait(kWaitTimeMs + 100));
}

void UltralightPageTest::pageChangeClearsTheThreeBoxes() {
    UltralightWindow w;
    w.f.window->show();
    for (const char* box : {"CheckBox8", "CheckBox9", "CheckBox10"}) {
        w.find<QCheckBox>(box)->setChecked(true);
    }
    w.find<QTabWidget>("PageControl1")->setCurrentIndex(0);
    for (const char* box : {"CheckBox8", "CheckBox9", "CheckBox10"}) {
        QVERIFY2(!w.find<QCheckBox>(box)->isChecked(), box);
    }
}

QTEST_MAIN(UltralightPageTest)
#include "ultralight_page_test.moc"
