// The controls the card pages repeat: what they show at start and what they report; the start
// entries the window selects, and the grid rows the pages lay out.

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "ui/editable_list.h"
#include "ui/flag_mode_list.h"
#include "ui/named_widget.h"
#include "ui/page_layout.h"
#include "ui/radio_pair.h"
#include "ui/start_entry.h"

namespace {

// Index 2, "uid", is the start entry wherever the tests build a list from these.
const QStringList kFlagModes = {"TI", "Philips", "uid", "Other"};

// A page of lists, each showing an entry other than its start entry: one inside a box, and one
// without a start entry.
struct ListsPage {
    // The member initializers below have already built the widgets when this body runs. It then
    // moves the lists off their start entries, so that a selectStartEntries() that changed nothing
    // would fail the test instead of passing by luck.
    ListsPage() {
        rows->addItems({"00", "01", "02", "03", "04", "05"});
        // Row 4 is "04"; the setCurrentRow(0) further down leaves "00" current until the start
        // entries are selected.
        setStartEntry(rows, 4);
        plain->addItems({"a", "b"});
        flags->setCurrentIndex(0);
        typed->setCurrentIndex(0);
        rows->setCurrentRow(0);
        // No start entry is set here, so "b" has to survive the selection; with "a" current, a
        // wrongful reset to the first entry would go unnoticed.
        plain->setCurrentIndex(1);
    }

    // Declared ahead of the pointers because they are created with it, or with the box on it, as
    // parent. The page deletes its children, so the raw pointers below need no delete.
    QWidget page;
    QGroupBox* box = new QGroupBox(&page);
    // The parent is the box, not the page, so the selection has to search deeper than the page's
    // direct children to reach this list.
    FlagModeList* flags = new FlagModeList("ComboBox13", kFlagModes, 2, box);
    QComboBox* typed = ::editableList("ComboBox6", {"01", "02", "03", "04"}, "04", &page);
    QListWidget* rows = named<QListWidget>("ListBox2", &page);
    QComboBox* plain = named<QComboBox>("ComboBox5", &page);
};

// The text of the current entry, or an empty text for a row list without a current row. The widget
// must be a QListWidget or a QComboBox: what is not the first is cast to the second and used
// without a check.
QString shown(const QWidget* list) {
    if (const auto* rows = qobject_cast<const QListWidget*>(list)) {
        return rows->currentItem() != nullptr ? rows->currentItem()->text() : QString();
    }
    return qobject_cast<const QComboBox*>(list)->currentText();
}

}  // namespace

// Qt Test runs the private slots in the order they are declared. startEntries_data() is no test of
// its own: it supplies the rows that startEntries() runs through.
class ControlsTest : public QObject {
    Q_OBJECT
private slots:
    void radioPairs();
    void flagModeList();
    void editableList();
    void startEntries_data();
    void startEntries();
    void gridRowsLineUpTheLastControl();
};

void ControlsTest::radioPairs() {
    // The pairs are made without a parent, so the unique_ptr is what deletes them.
    std::unique_ptr<RadioPair> request(requestModePair("GroupBox7", "reqi", "reqa"));
    std::unique_ptr<RadioPair> key(keyPair("GroupBox8", "keya", "keyb"));
    QCOMPARE(request->objectName(), QStringLiteral("GroupBox7"));
    QCOMPARE(request->first()->objectName(), QStringLiteral("reqi"));
    QCOMPARE(request->first()->text(), QStringLiteral("Idle"));
    QCOMPARE(request->second()->text(), QStringLiteral("All"));
    QCOMPARE(key->first()->text(), QStringLiteral("Key A"));
    QCOMPARE(key->second()->objectName(), QStringLiteral("keyb"));
    QVERIFY(!request->secondChosen());
    // The two buttons of a pair exclude each other, and not those of another pair.
    request->second()->click();
    QVERIFY(request->secondChosen());
    QVERIFY(!request->first()->isChecked());
    QVERIFY(!key->secondChosen());
    request->first()->click();
    QVERIFY(!request->secondChosen());
}

void ControlsTest::flagModeList() {
    // The last argument is the index of the start entry; "uid" is expected back after the list was
    // moved to "TI".
    FlagModeList list("ComboBox13", kFlagModes, 2);
    QVERIFY(!list.isEditable());
    QCOMPARE(list.count(), 4);
    QCOMPARE(list.itemText(0), QStringLiteral("TI"));
    QCOMPARE(list.itemText(1), QStringLiteral("Philips"));
    QCOMPARE(list.itemText(2), QStringLiteral("uid"));
    QCOMPARE(list.itemText(3), QStringLiteral("Other"));
    list.setCurrentIndex(0);
    // The list itself is handed in here, not a page that contains it.
    selectStartEntries(&list);
    QCOMPARE(list.currentText(), QStringLiteral("uid"));
    QCOMPARE(list.chosen(), std::string("uid"));
}

void ControlsTest::editableList() {
    // The leading :: is needed: inside this class the plain name finds the test slot, which hides
    // the function.
    std::unique_ptr<QComboBox> listed(::editableList("ComboBox6", {"01", "02", "03", "04"}, "04"));
    QCOMPARE(listed->currentIndex(), 3);
    // "12 34" is not among the entries, yet it has to be shown as the start text.
    std::unique_ptr<QComboBox> typed(::editableList("ComboBox4", {"A0", "FF"}, "12 34"));
    QCOMPARE(typed->currentText(), QStringLiteral("12 34"));
    // A typed text confirmed with Enter is sent as typed but does not join the entries.
    typed->lineEdit()->setText(QStringLiteral("99"));
    // An editable QComboBox by default appends a confirmed text to its entries, which would make
    // the count 3.
    QTest::keyClick(typed->lineEdit(), Qt::Key_Return);
    QCOMPARE(typed->count(), 2);
    QCOMPARE(typed->currentText(), QStringLiteral("99"));
}

void ControlsTest::startEntries_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("text");
    QTest::newRow("flag-mode list inside a box") << "ComboBox13"
                                                 << "uid";
    QTest::newRow("editable list") << "ComboBox6"
                                   << "04";
    QTest::newRow("list of rows") << "ListBox2"
                                  << "04";
    QTest::newRow("list without a start entry keeps its entry") << "ComboBox5"
                                                                << "b";
}

// Runs once for each data row with a fresh page, so one row's selection can't help the next.
// findChild() searches recursively and so finds the boxed list too.
void ControlsTest::startEntries() {
    QFETCH(QString, list);
    QFETCH(QString, text);
    ListsPage lists;
    selectStartEntries(&lists.page);
    QCOMPARE(shown(lists.page.findChild<QWidget*>(list)), text);
}

// Rows of different lengths: the items fill the columns from the left, the last control of
// every row stands in the last column, and every caption belongs to the box.
void ControlsTest::gridRowsLineUpTheLastControl() {
    QGroupBox box;
    auto* grid = new QGridLayout(&box);
    // Six columns, so the last control of a row belongs in column 5. The longest row has five
    // items and a button and fills them exactly.
    GridRows rows(grid, 6);
    // The controls are declared after the box and thus destroyed before it. Each leaves its parent
    // as it goes, so the box does not try to delete an object on the stack.
    QLineEdit rate;
    QLineEdit period;
    QLineEdit count;
    QPushButton shortRow;
    QPushButton longRow;
    QPushButton noField;
    rows.add({"读取机器ID号:         "}, &noField);
    rows.add({"设置波特率:      ", &rate, "（要设置的波特率）"}, &shortRow);
    rows.add({"led的控制：", &period, "  周期      ", &count, "次数     "}, &longRow);
    // A row without a control still takes a grid row, which makes the row count 4.
    rows.add({"程序等待时间：   "});

    // Gives the column as x and the row as y, the reverse of the grid's own order: QPoint(3, 2) is
    // column 3 of row 2.
    const auto at = [grid](QWidget* widget) {
        int row = -1;
        int column = -1;
        int rowSpan = 0;
        int columnSpan = 0;
        grid->getItemPosition(grid->indexOf(widget), &row, &column, &rowSpan, &columnSpan);
        return QPoint(column, row);
    };
    // An empty cell and a cell without a label both give an empty text.
    const auto captionAt = [grid](int row, int column) {
        QLayoutItem* item = grid->itemAtPosition(row, column);
        auto* label = item != nullptr ? qobject_cast<QLabel*>(item->widget()) : nullptr;
        return label != nullptr ? label->text() : QString();
    };
    QCOMPARE(at(&noField), QPoint(5, 0));
    QCOMPARE(at(&shortRow), QPoint(5, 1));
    QCOMPARE(at(&longRow), QPoint(5, 2));
    QCOMPARE(at(&count), QPoint(3, 2));
    // The only caption of this row is in column 0 and its button in column 5, so the cells between
    // stay empty.
    QCOMPARE(grid->itemAtPosition(0, 1), nullptr);
    QCOMPARE(captionAt(1, 2), QStringLiteral("（要设置的波特率）"));
    QCOMPARE(captionAt(2, 2), QStringLiteral("  周期      "));
    QCOMPARE(captionAt(3, 0), QStringLiteral("程序等待时间：   "));
    QCOMPARE(grid->rowCount(), 4);
    for (const QLabel* caption : box.findChildren<QLabel*>()) {
        QCOMPARE(caption->parentWidget(), &box);
    }
    // One, two, three and one captions in the four rows.
    QCOMPARE(box.findChildren<QLabel*>().size(), 7);
}

QTEST_MAIN(ControlsTest)
#include "controls_test.moc"
