// The controls the card pages repeat: what they show at start and what they report.

#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "ui/editable_list.h"
#include "ui/flag_mode_list.h"
#include "ui/radio_pair.h"

class ControlsTest : public QObject {
    Q_OBJECT
private slots:
    void radioPairs();
    void flagModeList();
    void editableList();
};

void ControlsTest::radioPairs() {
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
    FlagModeList list("ComboBox13", 2);
    QVERIFY(!list.isEditable());
    QCOMPARE(list.count(), 4);
    QCOMPARE(list.itemText(0), QStringLiteral("TI"));
    QCOMPARE(list.itemText(1), QStringLiteral("Philips"));
    QCOMPARE(list.itemText(2), QStringLiteral("uid"));
    QCOMPARE(list.itemText(3), QStringLiteral("Other"));
    list.setCurrentIndex(0);
    list.selectStartEntry();
    QCOMPARE(list.currentText(), QStringLiteral("uid"));
}

void ControlsTest::editableList() {
    std::unique_ptr<QComboBox> listed(::editableList("ComboBox6", {"01", "02", "03", "04"}, "04"));
    QCOMPARE(listed->currentIndex(), 3);
    std::unique_ptr<QComboBox> typed(::editableList("ComboBox4", {"A0", "FF"}, "12 34"));
    QCOMPARE(typed->currentText(), QStringLiteral("12 34"));
    // A typed text confirmed with Enter is sent as typed but does not join the entries.
    typed->lineEdit()->setText(QStringLiteral("99"));
    QTest::keyClick(typed->lineEdit(), Qt::Key_Return);
    QCOMPARE(typed->count(), 2);
    QCOMPARE(typed->currentText(), QStringLiteral("99"));
}

QTEST_MAIN(ControlsTest)
#include "controls_test.moc"
