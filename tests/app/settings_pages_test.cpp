// The output format and system command pages driven by their controls against the simulated
// reader; the USB debugging state shows each frame as it goes out.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "tests/app/window_fixture.h"

using apptest::stamped;
using apptest::WindowFixture;

namespace {

QString sent(const char* frame) {
    return QStringLiteral("发送...") + QLatin1String(frame);
}

}  // namespace

class SettingsPagesTest : public QObject {
    Q_OBJECT
private slots:
    void outputFormatWrite_data();
    void outputFormatWrite();
    void outputFormatReadAfterSet();
    void outputFormatFailures_data();
    void outputFormatFailures();
    void systemCommands_data();
    void systemCommands();
    void readingModeButtonsOnlySend_data();
    void readingModeButtonsOnlySend();
    void newAddressLeavesSelector();
    void waitTimeField_data();
    void waitTimeField();
};

void SettingsPagesTest::outputFormatWrite_data() {
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("frame");
    QTest::newRow("start values") << "RadioButton16" << QStringList{}
                                  << "AA0009820F0000000000000084BB";
    QTest::newRow("hex 10 digits, every addition")
        << "RadioButton5" << QStringList{"CheckBox15", "CheckBox16", "CheckBox17", "CheckBox18"}
        << "AA00098207010101010000008CBB";
    // The lower-case d of the code travels as typed; the reader gets the byte 0D.
    QTest::newRow("00+8 decimal, semicolon")
        << "RadioButton7" << QStringList{"CheckBox16"} << "AA0009820d0100000000000087BB";
    QTest::newRow("comma only") << "RadioButton17" << QStringList{"CheckBox18"}
                                << "AA00098200000001000000008ABB";
}

void SettingsPagesTest::outputFormatWrite() {
    QFETCH(QString, radio);
    QFETCH(QStringList, boxes);
    QFETCH(QString, frame);
    WindowFixture f;
    f.window->N7Click();
    f.find<QRadioButton>(radio.toLatin1().constData())->setChecked(true);
    for (const QString& box : boxes) {
        f.find<QCheckBox>(box.toLatin1().constData())->setChecked(true);
    }
    f.find<QPushButton>("Button24")->click();
    const QStringList log = f.log();
    QCOMPARE(log.value(0), QStringLiteral("发送...") + frame);
    QCOMPARE(log.value(1), QStringLiteral("接收...AA00010001BB"));
    QCOMPARE(log.value(2), stamped("输出格式设置成功   "));
    QCOMPARE(log.value(3), QString());
}

void SettingsPagesTest::outputFormatReadAfterSet() {
    WindowFixture f;
    f.find<QRadioButton>("RadioButton5")->setChecked(true);
    f.find<QCheckBox>("CheckBox16")->setChecked(true);
    f.find<QCheckBox>("CheckBox18")->setChecked(true);
    f.find<QPushButton>("Button24")->click();
    // The operator changes the controls; a read reports what the reader holds and leaves the
    // controls as they are.
    f.find<QRadioButton>("RadioButton12")->setChecked(true);
    f.find<QCheckBox>("CheckBox15")->setChecked(true);
    f.clearLog();
    f.find<QPushButton>("Button25")->click();
    QCOMPARE(f.log(), (QStringList{
                          stamped("读取输出格式成功   "),
                          QStringLiteral("输出格式为：  10位16进制"),
                          QStringLiteral("输出格式：  前面加分号"),
                          QStringLiteral("输出格式：  中间加逗号"),
                          QStringLiteral("输出格式：  后面不加问号 "),
                          QStringLiteral("输出格式：  最后面不加回车 "),
                          QString(),
                      }));
    QVERIFY(f.find<QRadioButton>("RadioButton12")->isChecked());
    QVERIFY(f.find<QCheckBox>("CheckBox15")->isChecked());
    QVERIFY(!f.find<QCheckBox>("CheckBox17")->isChecked());
}

void SettingsPagesTest::outputFormatFailures_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("fault");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("set, no card") << "Button24" << int(rfid::SimFault::ErrorCode)
                                  << QStringList{stamped("输出格式设置失败   "), "卡不存在....",
                                                 ""};
    QTest::newRow("read, no card")
        << "Button25" << int(rfid::SimFault::ErrorCode)
        << QStringList{stamped("读取输出格式失败   "), "卡不存在....", ""};
    QTest::newRow("read, damaged status") << "Button25" << int(rfid::SimFault::DamagedStatus)
                                          << QStringList{stamped("数据丢包，流水校验出错   "), ""};
    QTest::newRow("set, nothing received")
        << "Button24" << int(rfid::SimFault::NoReply)
        << QStringList{stamped("通讯错误，没有接收到数据..   "), ""};
}

void SettingsPagesTest::outputFormatFailures() {
    QFETCH(QString, button);
    QFETCH(int, fault);
    QFETCH(QStringList, lines);
    WindowFixture f;
    QVERIFY(f.control.injectFault(static_cast<rfid::SimFault>(fault), 0x83, 1));
    f.find<QPushButton>(button.toLatin1().constData())->click();
    QCOMPARE(f.log(), lines);
}

void SettingsPagesTest::systemCommands_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QStringList>("report");
    QTest::newRow("baud rate at start")
        << "Button12"
        << ""
        << ""
        << "AA0002810083BB" << QStringList{stamped("波特率设置成功   "), ""};
    QTest::newRow("baud rate 115200")
        << "Button12"
        << "ComboBox5"
        << "115200"
        << "AA0002810487BB" << QStringList{stamped("波特率设置成功   "), ""};
    // A rate outside the list has no code: the command goes out without data.
    QTest::newRow("baud rate 4800")
        << "Button12"
        << "ComboBox5"
        << "4800"
        << "AA00018180BB"
        << QStringList{stamped("波特率设置失败   "), "输入参数或者输入命令格式错误....", ""};
    QTest::newRow("read address") << "Button4"
                                  << ""
                                  << ""
                                  << "AA00018382BB"
                                  << QStringList{
                                         QStringLiteral("系统地址为 : 00   ") + apptest::kStamp,
                                         ""};
    QTest::newRow("set address") << "Button11"
                                 << ""
                                 << ""
                                 << "AA0002800082BB"
                                 << QStringList{stamped("读写器地址设置成功   "), ""};
    QTest::newRow("read serial number")
        << "Button14"
        << ""
        << ""
        << "AA00018382BB"
        << QStringList{stamped("读序列号成功   "), "地址为：00", "序列号为：0F00000000000000", ""};
    QTest::newRow("set serial number")
        << "Button13"
        << ""
        << ""
        << "AA000982FFFFFFFFFFFFFFFF8BBB" << QStringList{stamped("机器序列号设置成功   "), ""};
    QTest::newRow("serial number of three bytes")
        << "Button13"
        << "Edit9"
        << "01 02 03"
        << "AA00048201020386BB"
        << QStringList{stamped("机器序列号设置失败   "), "输入参数或者输入命令格式错误....", ""};
    QTest::newRow("LED") << "Button20"
                         << ""
                         << ""
                         << "AA00038816039EBB" << QStringList{stamped("设置LED操作成功   "), ""};
    QTest::newRow("LED period typed")
        << "Button20"
        << "Edit30"
        << "0a"
        << "AA0003880a0382BB" << QStringList{stamped("设置LED操作成功   "), ""};
    QTest::newRow("LED-R") << "Button23"
                           << ""
                           << ""
                           << "AA000387160391BB"
                           << QStringList{stamped("设置LED-R操作成功   "), ""};
    QTest::newRow("buzzer") << "Button21"
                            << ""
                            << ""
                            << "AA00038916039FBB" << QStringList{stamped("设置BUZ操作成功   "), ""};
}

void SettingsPagesTest::systemCommands() {
    QFETCH(QString, button);
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, frame);
    QFETCH(QStringList, report);
    WindowFixture f;
    if (field == "ComboBox5") {
        // Typed and confirmed with Enter: the rate is sent as typed, and the list keeps only the
        // rates the reader knows.
        auto* rates = f.find<QComboBox>("ComboBox5");
        rates->lineEdit()->selectAll();
        QTest::keyClicks(rates->lineEdit(), text);
        QTest::keyClick(rates->lineEdit(), Qt::Key_Return);
        QCOMPARE(rates->count(), 5);
        QCOMPARE(rates->currentText(), text);
    } else if (!field.isEmpty()) {
        f.find<QLineEdit>(field.toLatin1().constData())->setText(text);
    }
    f.window->N7Click();
    f.find<QPushButton>(button.toLatin1().constData())->click();
    const QStringList log = f.log();
    QCOMPARE(log.value(0), QStringLiteral("发送...") + frame);
    QVERIFY2(log.value(1).startsWith(QStringLiteral("接收...AA00")), qPrintable(log.value(1)));
    QCOMPARE(log.mid(2), report);
}

void SettingsPagesTest::readingModeButtonsOnlySend_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("frame");
    QTest::newRow("active") << "Button52"
                            << "AA00020f010CBB";
    QTest::newRow("passive") << "Button53"
                             << "AA00020f020FBB";
}

void SettingsPagesTest::readingModeButtonsOnlySend() {
    QFETCH(QString, button);
    QFETCH(QString, frame);
    WindowFixture f;
    f.window->N7Click();
    f.find<QPushButton>(button.toLatin1().constData())->click();
    QCOMPARE(f.log(), (QStringList{sent(frame.toLatin1().constData()),
                                   QStringLiteral("接收...AA00010001BB")}));
    // Whatever the reader answers, nothing is reported.
    f.window->N6Click();
    f.clearLog();
    QVERIFY(f.control.injectFault(rfid::SimFault::ErrorCode, 0x83, 1));
    f.find<QPushButton>(button.toLatin1().constData())->click();
    QCOMPARE(f.log(), QStringList{QString()});
}

void SettingsPagesTest::newAddressLeavesSelector() {
    WindowFixture f;
    f.find<QLineEdit>("Edit4")->setText("01");
    f.find<QPushButton>("Button11")->click();
    QCOMPARE(f.find<QComboBox>("setadd")->currentText(), QStringLiteral("00"));
    f.window->N7Click();
    f.clearLog();
    f.find<QPushButton>("Button4")->click();
    // The reader now listens at 01; the frame still goes to 00 and is not answered.
    QCOMPARE(f.log(), (QStringList{sent("AA00018382BB"), stamped("通讯错误，没有接收到数据..   "),
                                   QString()}));
}

void SettingsPagesTest::waitTimeField_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("zero") << "0"
                          << "0";
    QTest::newRow("whole number") << "250"
                                  << "250";
    QTest::newRow("minus sign") << "-"
                                << "100";
    QTest::newRow("negative") << "-5"
                              << "100";
    QTest::newRow("letter") << "1a"
                            << "100";
    QTest::newRow("emptied") << ""
                             << "100";
    QTest::newRow("beyond int") << "99999999999"
                                << "100";
}

void SettingsPagesTest::waitTimeField() {
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    WindowFixture f;
    auto* field = f.find<QLineEdit>("Edit22");
    field->setText("7");
    field->selectAll();
    if (typed.isEmpty()) {
        QTest::keyClick(field, Qt::Key_Backspace);
    } else {
        field->setText(typed);
    }
    QCOMPARE(field->text(), kept);
}

QTEST_MAIN(SettingsPagesTest)
#include "settings_pages_test.moc"
