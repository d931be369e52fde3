// The main window: start state, page selection, reading states, styles, help box, log saving,
// the clock and ending the program.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/help_box.h"
#include "app/styles.h"
#include "tests/app/window_fixture.h"
#include "ui/named_widget.h"
#include "ui/page.h"
#include "ui/start_entry.h"

using apptest::stamped;
using apptest::WindowFixture;

class WindowTest : public QObject {
    Q_OBJECT
private slots:
    void startState();
    void captionsAndMenus();
    void expertShowsEverything();
    void pageSelection_data();
    void pageSelection();
    void operatorPageChangeClearsLoopBox();
    void installedPageTakesThePlaceholdersTab();
    void readingStates_data();
    void readingStates();
    void addressSelectorAddressesFrames();
    void styles();
    void helpBoxIsFreshEachTime();
    void saveLog();
    void clockPanel();
    void exitEntryClosesWindow();
};

void WindowTest::startState() {
    WindowFixture f;
    auto* pages = f.find<QTabWidget>("PageControl1");
    QCOMPARE(pages->count(), 6);
    QCOMPARE(pages->currentIndex(), 0);
    QVERIFY(pages->isTabVisible(0));
    // Three tabs fill the page control's width.
    const int tabWidth = pages->tabBar()->tabRect(0).width();
    QVERIFY2(qAbs(tabWidth - (pages->width() / 3 - 1)) <= 4, qPrintable(QString::number(tabWidth)));
    for (int index = 1; index < 6; ++index) {
        QVERIFY2(!pages->isTabVisible(index), qPrintable(pages->tabText(index)));
    }
    for (const char* hidden : {"GroupBox1", "GroupBox5", "GroupBox4"}) {
        QVERIFY2(f.find<QGroupBox>(hidden)->isHidden(), hidden);
    }
    QVERIFY(!f.find<QGroupBox>("GroupBox27")->isHidden());

    auto* address = f.find<QComboBox>("setadd");
    QCOMPARE(address->count(), 33);
    QCOMPARE(address->currentText(), QStringLiteral("00"));
    QCOMPARE(address->itemText(10), QStringLiteral("0a"));
    QCOMPARE(address->itemText(32), QStringLiteral("20"));
    QCOMPARE(f.window->session().setadd, std::string("00"));
    QCOMPARE(f.find<QComboBox>("ComboBox2")->currentText(), QStringLiteral("9600"));
    QCOMPARE(f.find<QComboBox>("ComboBox1")->count(), 0);
    QVERIFY(f.find<QRadioButton>("RadioButton3")->isChecked());
    QVERIFY(f.find<QRadioButton>("RadioButton16")->isChecked());
    QCOMPARE(f.find<QPlainTextEdit>("Memo1")->toPlainText(),
             QStringLiteral("AA 00 03 85 01 78 ff BB"));
    QCOMPARE(f.find<QLineEdit>("Edit6")->text(), QStringLiteral("1000"));
    QCOMPARE(f.find<QLineEdit>("Edit22")->text(), QStringLiteral("100"));
    QCOMPARE(currentStyle(), kStartStyle);
    QCOMPARE(f.window->session().readingState, rfid::ReadingState::ReadWrite);
}

void WindowTest::captionsAndMenus() {
    WindowFixture f;
    QCOMPARE(f.window->windowTitle(), QStringLiteral("RFID"));
    auto* pages = f.find<QTabWidget>("PageControl1");
    const QStringList captions = {"USB 读卡器智能设置", "系统命令",  "S50/S70",
                                  "Ultralight",         "ISO14443B", "ISO15693"};
    const QStringList names = {"TabSheet1", "TabSheet4", "TabSheet2",
                               "TabSheet3", "TabSheet5", "TabSheet6"};
    for (int index = 0; index < 6; ++index) {
        QCOMPARE(pages->tabText(index), captions[index]);
        QCOMPARE(pages->widget(index)->objectName(), names[index]);
    }

    const struct {
        const char* name;
        const char* caption;
    } entries[] = {{"N4", "退出"},   {"N11", "风格1"}, {"N12", "风格2"}, {"N13", "风格3"},
                   {"N14", "风格4"}, {"N51", "风格5"}, {"N61", "风格6"}, {"N5", "帮助"}};
    for (const auto& entry : entries) {
        auto* action = f.window->findChild<QAction*>(QLatin1String(entry.name));
        QVERIFY2(action != nullptr, entry.name);
        QCOMPARE(action->text(), QString::fromUtf8(entry.caption));
    }

    const int widths[] = {150, 30, 400, 200};
    const QStringList texts = {"  RFID", "", "  演示系统  V 6.0"};
    for (int index = 0; index < 4; ++index) {
        QCOMPARE(f.window->statusPanel(index)->width(), widths[index]);
        if (index < 3) {
            QCOMPARE(f.window->statusPanel(index)->text(), texts[index]);
        }
    }
}

void WindowTest::expertShowsEverything() {
    WindowFixture f(true);
    auto* pages = f.find<QTabWidget>("PageControl1");
    for (int index = 0; index < 6; ++index) {
        QVERIFY(pages->isTabVisible(index));
    }
    for (const char* group : {"GroupBox1", "GroupBox5", "GroupBox4", "GroupBox27"}) {
        QVERIFY2(!f.find<QGroupBox>(group)->isHidden(), group);
    }
    QCOMPARE(pages->currentIndex(), 0);
}

void WindowTest::pageSelection_data() {
    QTest::addColumn<QString>("handler");
    QTest::addColumn<int>("page");
    QTest::addColumn<QKeySequence>("keys");
    QTest::newRow("COM1Click") << "COM1Click" << 0 << QKeySequence(Qt::CTRL | Qt::Key_1);
    QTest::newRow("N10Click") << "N10Click" << 1 << QKeySequence(Qt::CTRL | Qt::Key_2);
    QTest::newRow("S50S701Click") << "S50S701Click" << 2 << QKeySequence(Qt::CTRL | Qt::Key_3);
    QTest::newRow("Ultralight1Click")
        << "Ultralight1Click" << 3 << QKeySequence(Qt::CTRL | Qt::Key_4);
    QTest::newRow("ISO14443B1Click")
        << "ISO14443B1Click" << 4 << QKeySequence(Qt::CTRL | Qt::Key_5);
    QTest::newRow("ISO156931Click") << "ISO156931Click" << 5 << QKeySequence(Qt::CTRL | Qt::Key_6);
}

void WindowTest::pageSelection() {
    QFETCH(QString, handler);
    QFETCH(int, page);
    QFETCH(QKeySequence, keys);
    WindowFixture f;
    auto* pages = f.find<QTabWidget>("PageControl1");
    auto* autoSend = f.find<QCheckBox>("CheckBox3");
    // Start from another page so that every selection is a real change.
    QMetaObject::invokeMethod(f.window.get(), page == 5 ? "COM1Click" : "ISO156931Click");
    autoSend->setChecked(true);

    QVERIFY(QMetaObject::invokeMethod(f.window.get(), handler.toLatin1().constData()));
    QCOMPARE(pages->currentIndex(), page);
    QVERIFY2(autoSend->isChecked(), "a page selection is no page change by the operator");
    QCOMPARE(pages->isTabVisible(page), page == 0);

    // The same selection from the keyboard.
    QMetaObject::invokeMethod(f.window.get(), page == 5 ? "COM1Click" : "ISO156931Click");
    f.window->show();
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    QTest::keySequence(f.window.get(), keys);
    QCOMPARE(pages->currentIndex(), page);
}

void WindowTest::operatorPageChangeClearsLoopBox() {
    WindowFixture f(true);
    auto* autoSend = f.find<QCheckBox>("CheckBox3");
    autoSend->setChecked(true);
    f.find<QTabWidget>("PageControl1")->setCurrentIndex(1);
    QVERIFY(!autoSend->isChecked());
}

namespace {

// A card page of the simplest kind: one list with a start entry and one loop box.
class ListAndBoxPage final : public Page {
public:
    ListAndBoxPage() {
        setObjectName("TabSheet3");
        list->addItems({"00", "01", "02", "03", "04", "05"});
        setStartEntry(list, 4);
    }
    std::vector<QCheckBox*> boxesClearedOnPageChange() const override { return {cleared}; }

    QListWidget* list = named<QListWidget>("ListBox2", this);
    QCheckBox* cleared = named<QCheckBox>("CheckBox8", this);
    QCheckBox* kept = named<QCheckBox>("CheckBox12", this);
};

}  // namespace

void WindowTest::installedPageTakesThePlaceholdersTab() {
    WindowFixture f;
    auto* pages = f.find<QTabWidget>("PageControl1");
    auto* autoSend = f.find<QCheckBox>("CheckBox3");
    f.window->Ultralight1Click();
    autoSend->setChecked(true);
    auto* page = new ListAndBoxPage;
    f.window->installPage(3, page);
    QCOMPARE(page->list->currentRow(), 4);
    QCOMPARE(pages->widget(3), page);
    QCOMPARE(pages->tabText(3), QStringLiteral("Ultralight"));
    QVERIFY(!pages->isTabVisible(3));
    QCOMPARE(pages->currentIndex(), 3);
    QCOMPARE(f.window->findChildren<QWidget*>("TabSheet3").size(), 1);
    QVERIFY(autoSend->isChecked());

    // A page change by the operator clears the boxes the page names, and only those.
    page->cleared->setChecked(true);
    page->kept->setChecked(true);
    pages->setCurrentIndex(0);
    QVERIFY(!page->cleared->isChecked());
    QVERIFY(page->kept->isChecked());
    QVERIFY(!autoSend->isChecked());
}

void WindowTest::readingStates_data() {
    QTest::addColumn<QString>("handler");
    QTest::addColumn<QString>("radio");
    QTest::addColumn<int>("state");
    QTest::addColumn<QKeySequence>("keys");
    QTest::newRow("N6Click") << "N6Click"
                             << "RadioButton3" << int(rfid::ReadingState::ReadWrite)
                             << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_1);
    QTest::newRow("N7Click") << "N7Click"
                             << "RadioButton4" << int(rfid::ReadingState::UsbDebug)
                             << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_2);
    QTest::newRow("N8Click") << "N8Click"
                             << "RadioButton19" << int(rfid::ReadingState::CardDetect)
                             << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_3);
}

void WindowTest::readingStates() {
    QFETCH(QString, handler);
    QFETCH(QString, radio);
    QFETCH(int, state);
    QFETCH(QKeySequence, keys);
    WindowFixture f;
    // Start from a state other than the target.
    QMetaObject::invokeMethod(f.window.get(), handler == "N8Click" ? "N7Click" : "N8Click");
    QVERIFY(QMetaObject::invokeMethod(f.window.get(), handler.toLatin1().constData()));
    QVERIFY(f.find<QRadioButton>(radio.toLatin1().constData())->isChecked());
    QCOMPARE(int(f.window->session().readingState), state);

    QMetaObject::invokeMethod(f.window.get(), handler == "N8Click" ? "N7Click" : "N8Click");
    f.window->show();
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    QTest::keySequence(f.window.get(), keys);
    QCOMPARE(int(f.window->session().readingState), state);
}

void WindowTest::addressSelectorAddressesFrames() {
    WindowFixture f;
    f.window->N7Click();
    f.find<QComboBox>("setadd")->setCurrentIndex(10);
    QCOMPARE(f.window->session().setadd, std::string("0a"));
    f.find<QPushButton>("Button25")->click();
    // The address goes into the frame as the selector holds it; the reader at 00 stays silent.
    const QStringList log = f.log();
    QCOMPARE(log.value(0), QStringLiteral("发送...AA0a018388BB"));
    QCOMPARE(log.value(1), stamped("通讯错误，没有接收到数据..   "));
}

void WindowTest::styles() {
    WindowFixture f;
    const char* entries[] = {"N11Click", "N12Click", "N13Click",
                             "N14Click", "N51Click", "N61Click"};
    for (int index = 0; index < kStyleCount; ++index) {
        QVERIFY(QMetaObject::invokeMethod(f.window.get(), entries[index]));
        QCOMPARE(currentStyle(), index);
    }
    f.window->N13Click();
    const QPalette once = QApplication::palette();
    f.window->N13Click();
    QCOMPARE(currentStyle(), 2);
    QCOMPARE(QApplication::palette(), once);

    for (int outside : {-1, kStyleCount}) {
        QVERIFY(!applyStyle(outside));
        QCOMPARE(currentStyle(), 2);
        QCOMPARE(QApplication::palette(), once);
    }
}

void WindowTest::helpBoxIsFreshEachTime() {
    WindowFixture f;
    QList<QPointer<QWidget>> shown;
    for (int round = 0; round < 2; ++round) {
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<TForm2*>(QApplication::activeModalWidget());
            QVERIFY(box != nullptr);
            shown.append(box);
            QCOMPARE(box->objectName(), QStringLiteral("Form2"));
            QCOMPARE(box->windowTitle(), QStringLiteral("RFID"));
            auto* label = box->findChild<QLabel*>("Label1");
            QCOMPARE(label->text(), QStringLiteral("USB 读卡器智能设置              "));
            QCOMPARE(label->font().pixelSize(), 24);
            box->reject();
        });
        f.window->N5Click();
    }
    QCOMPARE(shown.size(), 2);
    // Each box was destroyed when it closed.
    QVERIFY(shown[0].isNull());
    QVERIFY(shown[1].isNull());
}

void WindowTest::saveLog() {
    WindowFixture f;
    QTemporaryDir dir;
    const QString path = dir.filePath("log.txt");
    f.find<QPushButton>("Button24")->click();

    f.dialogs.answers = {path, QString(), dir.filePath("missing/log")};
    emit f.window->logView()->saveRequested();
    QCOMPARE(f.dialogs.saved.size(), std::size_t(1));
    QCOMPARE(f.dialogs.saved[0].title, QStringLiteral("保存接收数据！"));
    QCOMPARE(f.dialogs.saved[0].filter, QStringLiteral("文本文件(.txt) (*.txt)"));
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QVERIFY(saved.readAll().startsWith("{\\rtf1"));

    // Cancelling does nothing; a file that cannot be written is reported and the log kept.
    emit f.window->logView()->saveRequested();
    QVERIFY(f.errors.messages.isEmpty());
    const QStringList before = f.log();
    emit f.window->logView()->saveRequested();
    QCOMPARE(f.errors.messages.size(), 1);
    QCOMPARE(f.log(), before);
}

void WindowTest::clockPanel() {
    WindowFixture f;
    auto* timer = f.window->findChild<QTimer*>("Timer1");
    QVERIFY(timer != nullptr);
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 1000);
    f.window->statusPanel(3)->clear();
    f.window->Timer1Timer();
    QCOMPARE(f.window->statusPanel(3)->text(), QStringLiteral("   2024.03.05   02:07:09 PM   "));
}

void WindowTest::exitEntryClosesWindow() {
    WindowFixture f;
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    f.window->findChild<QAction*>("N4")->trigger();
    QVERIFY(!f.window->isVisible());
    QVERIFY(f.window->session().stopping());
}

QTEST_MAIN(WindowTest)
#include "window_test.moc"
