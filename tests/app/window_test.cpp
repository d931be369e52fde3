// The main window: start state, page selection, reading states, styles, help box, log saving,
// the clock and ending the program.

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/help_box.h"
#include "app/qt_translation.h"
#include "app/reader_panel.h"
#include "app/simulated_cards_menu.h"
#include "app/styles.h"
#include "app/tab_rows.h"
#include "link/frame.h"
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
    void qtDialogsSpeakChinese();
    void tabRowsShowTheCurrentPage();
    void tabRowsHoldEveryTabInExpertMode();
    void helpBoxListsPagesAndKeys();
    void stylesMenuMarksTheCurrentStyle();
    void readerPanelNamesLibraryAndAddress();
    void readerPanelAfterAFailedLoad();
    void fieldFileThatCannotBeLoadedEndsTheProgram_data();
    void fieldFileThatCannotBeLoadedEndsTheProgram();
    void fieldsNotHoldingWholeBytes_data();
    void fieldsNotHoldingWholeBytes();
    void smallWindowScrollsAndSplits();
    void simulatedCardsComeAndGo();
};

void WindowTest::startState() {
    WindowFixture f;
    auto* pages = f.find<QTabWidget>("PageControl1");
    QCOMPARE(pages->count(), 6);
    QCOMPARE(pages->currentIndex(), 0);
    QVERIFY(pages->isTabVisible(0));
    // Three tabs fill the page control's width.
    const int tabWidth = f.find<TabRows>("TabRows")->tabWidth();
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

void WindowTest::qtDialogsSpeakChinese() {
    QCOMPARE(loadQtChineseTranslation(*QCoreApplication::instance()), QString());
    QMessageBox question(QMessageBox::Question, QStringLiteral("RFID"), QStringLiteral("?"),
                         QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(question.button(QMessageBox::Yes)->text(), QStringLiteral("是(&Y)"));
    QCOMPARE(question.button(QMessageBox::No)->text(), QStringLiteral("否(&N)"));

    // Without the translation Qt's texts stay English, and the reason names the package.
    QTemporaryDir empty;
    const QString reason = loadQtChineseTranslation(*QCoreApplication::instance(), empty.path());
    QVERIFY2(reason.contains(QStringLiteral("qt6-translations-l10n")), qPrintable(reason));
}

void WindowTest::tabRowsShowTheCurrentPage() {
    WindowFixture f;
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    auto* rows = f.find<TabRows>("TabRows");
    auto* pages = f.find<QTabWidget>("PageControl1");
    QVERIFY(!pages->tabBar()->isVisible());
    QCOMPARE(rows->shownTabs(), QList<int>{0});

    // A page reached by its key brings its tab, selected; its tab goes again with the page.
    f.window->S50S701Click();
    QCOMPARE(rows->shownTabs(), (QList<int>{0, 2}));
    QCOMPARE(pages->currentIndex(), 2);
    QVERIFY(!rows->tabRect(2).isEmpty());
    QVERIFY(!pages->isTabVisible(2));
    f.window->ISO156931Click();
    QCOMPARE(rows->shownTabs(), (QList<int>{0, 5}));

    // A click on a tab is a page change by the operator.
    auto* autoSend = f.find<QCheckBox>("CheckBox3");
    autoSend->setChecked(true);
    QTest::mouseClick(rows, Qt::LeftButton, {}, rows->tabRect(0).center());
    QCOMPARE(pages->currentIndex(), 0);
    QVERIFY(!autoSend->isChecked());
    QCOMPARE(rows->shownTabs(), QList<int>{0});
}

void WindowTest::tabRowsHoldEveryTabInExpertMode() {
    WindowFixture f(true);
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    auto* rows = f.find<TabRows>("TabRows");
    auto* pages = f.find<QTabWidget>("PageControl1");
    QCOMPARE(rows->shownTabs(), (QList<int>{0, 1, 2, 3, 4, 5}));
    // Three tabs a row: two rows, none cut off, none over another.
    QCOMPARE(rows->rowCount(), 2);
    QCOMPARE(rows->height(), rows->tabRect(5).bottom() + 1);
    for (int index = 0; index < 6; ++index) {
        const QRect tab = rows->tabRect(index);
        QVERIFY2(rows->rect().contains(tab), qPrintable(QString::number(index)));
        QCOMPARE(tab.width(), rows->tabWidth());
        QCOMPARE(tab.top() > 0, index >= 3);
        for (int other = index + 1; other < 6; ++other) {
            QVERIFY(!tab.intersects(rows->tabRect(other)));
        }
    }
    QTest::mouseClick(rows, Qt::LeftButton, {}, rows->tabRect(4).center());
    QCOMPARE(pages->currentIndex(), 4);

    // Where only two tabs fit a row, the six take three rows.
    QCOMPARE(rows->heightForWidth(rows->tabWidth() * 2 + 1), 3 * rows->tabRect(0).height());
}

void WindowTest::helpBoxListsPagesAndKeys() {
    WindowFixture f;
    bool closed = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<TForm2*>(QApplication::activeModalWidget());
        QVERIFY(box != nullptr);
        auto* table = box->findChild<QTableWidget*>("ShortcutTable");
        QVERIFY(table != nullptr);
        QCOMPARE(table->rowCount(), 9);
        const QStringList pages = {"USB 读卡器智能设置", "系统命令",  "S50/S70",
                                   "Ultralight",         "ISO14443B", "ISO15693"};
        for (int row = 0; row < 6; ++row) {
            QCOMPARE(table->item(row, 0)->text(), QStringLiteral("Ctrl+%1").arg(row + 1));
            QVERIFY2(table->item(row, 1)->text().endsWith(pages[row]),
                     qPrintable(table->item(row, 1)->text()));
        }
        QCOMPARE(table->item(7, 0)->text(), QStringLiteral("Ctrl+Shift+2"));
        QVERIFY(table->item(7, 1)->text().startsWith(QStringLiteral("USB数据调试状态")));
        auto* close = box->findChild<QPushButton*>("CloseButton");
        QCOMPARE(close->text(), QStringLiteral("关闭"));
        close->click();
        closed = true;
    });
    f.window->N5Click();
    QVERIFY(closed);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

void WindowTest::stylesMenuMarksTheCurrentStyle() {
    WindowFixture f;
    const char* entries[] = {"N11", "N12", "N13", "N14", "N51", "N61"};
    const auto marked = [&] {
        QStringList names;
        for (const char* entry : entries) {
            auto* action = f.window->findChild<QAction*>(QLatin1String(entry));
            if (action->isChecked()) {
                names.append(QLatin1String(entry));
            }
        }
        return names;
    };
    QCOMPARE(marked(), QStringList{"N51"});
    f.window->findChild<QAction*>("N13")->trigger();
    QCOMPARE(marked(), QStringList{"N13"});
    f.window->N61Click();
    QCOMPARE(marked(), QStringList{"N61"});
}

void WindowTest::readerPanelNamesLibraryAndAddress() {
    WindowFixture f(apptest::WindowOptions{
        false, 0, {ReaderChoice::Kind::Simulator, RFIDSIM_PATH, std::string("all.json")}});
    auto* panel = f.find<ReaderPanel>("ReaderPanel");
    QVERIFY(f.find<QStatusBar>("StatusBar1")->isAncestorOf(panel));
    QCOMPARE(panel->text(), QStringLiteral("模拟读卡器 · 地址 00"));
    QVERIFY(panel->toolTip().contains(QStringLiteral(RFIDSIM_PATH)));
    QVERIFY(panel->toolTip().contains(QStringLiteral("卡片场文件 all.json")));
    QVERIFY(panel->toolTip().contains(QStringLiteral("已载入")));

    // "10" moves every frame to address 10, where the reader at 00 stays silent: the panel says
    // where frames go, and after the silence why.
    f.find<QRadioButton>("RadioButton2")->click();
    QCOMPARE(panel->text(), QStringLiteral("模拟读卡器 · 地址 10"));
    f.find<QPushButton>("Button16")->click();
    QCOMPARE(panel->text(), QStringLiteral("模拟读卡器 · 地址 10 无应答"));
    QVERIFY(panel->toolTip().contains(QStringLiteral("每一帧发往读卡器地址 10")));
    QVERIFY(panel->toolTip().contains(QStringLiteral("“10”“11”")));

    // Back at the reader's address, the next reply clears the word.
    f.find<QComboBox>("setadd")->setCurrentIndex(0);
    f.find<QPushButton>("Button16")->click();
    QCOMPARE(panel->text(), QStringLiteral("模拟读卡器 · 地址 00"));
}

void WindowTest::readerPanelAfterAFailedLoad() {
    const std::string missing = "/nonexistent/librfidusb.so";
    rfid::DynamicReaderLibrary library(missing);
    apptest::TestClock clock;
    apptest::ScriptedDialogs dialogs;
    apptest::RecordingErrors errors;
    TForm1 window({library, clock, dialogs, errors, pumpEvents, false,
                   ReaderChoice{ReaderChoice::Kind::Device, missing, std::nullopt}});
    auto* panel = window.findChild<ReaderPanel*>("ReaderPanel");
    QCOMPARE(panel->text(), QStringLiteral("USB 读卡器 未载入 · 地址 00"));
    QVERIFY(panel->toolTip().contains(QString::fromStdString(missing)));
    QVERIFY(panel->toolTip().contains(QStringLiteral("无法载入：")));

    // An operation still says in the log why nothing was sent; the panel keeps saying it.
    window.findChild<QPushButton*>("Button25")->click();
    window.logView()->flush();
    QVERIFY(window.logView()->toPlainText().contains(QString::fromStdString(missing)));
    QCOMPARE(panel->text(), QStringLiteral("USB 读卡器 未载入 · 地址 00"));
}

void WindowTest::fieldFileThatCannotBeLoadedEndsTheProgram_data() {
    QTest::addColumn<QByteArray>("content");  // empty: no file at all
    QTest::addColumn<QString>("said");
    QTest::newRow("missing") << QByteArray() << "rfid: cannot read field file ";
    QTest::newRow("not JSON") << QByteArray("{\"cards\": [") << "rfid: field file ";
    QTest::newRow("unknown family")
        << QByteArray(R"({"cards": [{"family": "mifare-s99"}]})") << "rfid: field file ";
}

void WindowTest::fieldFileThatCannotBeLoadedEndsTheProgram() {
    QFETCH(QByteArray, content);
    QFETCH(QString, said);
    QTemporaryDir dir;
    const QString path = dir.filePath("field.json");
    if (!content.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QProcess program;
    program.start(QStringLiteral(RFID_PATH),
                  {QStringLiteral("--sim=") + path, QStringLiteral("-platform"),
                   QStringLiteral("offscreen")});
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 64);
    const QString error = QString::fromUtf8(program.readAllStandardError());
    QVERIFY2(error.startsWith(said) && error.contains(path), qPrintable(error));
    QCOMPARE(error.count(QLatin1Char('\n')), 1);
}

void WindowTest::fieldsNotHoldingWholeBytes_data() {
    QTest::addColumn<QString>("field");  // an edit, or an editable list
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("command");  // as the page builds it from its controls
    QTest::newRow("block 8") << "ComboBox3"
                             << "8"
                             << "Button8"
                             << "20 00 04 8 FF FF FF FF FF FF";
    QTest::newRow("count 4") << "ComboBox6"
                             << "4"
                             << "Button8"
                             << "20 00 4 10 FF FF FF FF FF FF";
    QTest::newRow("key FF FF GG") << "ComboBox4"
                                  << "FF FF GG"
                                  << "Button8"
                                  << "20 00 04 10 FF FF GG";
    QTest::newRow("sector 1") << "Edit57"
                              << "1"
                              << "Button26"
                              << "22 00 1 FF FF FF FF FF FF 00 88 00 00";
    QTest::newRow("address 5") << "Edit4"
                               << "5"
                               << "Button11"
                               << "80 5";
}

void WindowTest::fieldsNotHoldingWholeBytes() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, button);
    QFETCH(QString, command);
    WindowFixture f;
    auto* widget = f.find<QWidget>(field.toLatin1().constData());
    auto* list = qobject_cast<QComboBox*>(widget);
    auto* edit = list != nullptr ? list->lineEdit() : qobject_cast<QLineEdit*>(widget);
    const QString ownTip = widget->toolTip();
    const QString start = edit->text();
    auto* frame = widget->findChild<QWidget*>("NotWholeBytesFrame");
    QVERIFY(frame != nullptr);
    QVERIFY(frame->isHidden());

    edit->setText(text);
    QVERIFY(!frame->isHidden());
    QCOMPARE(frame->geometry(), widget->rect());
    QVERIFY2(widget->toolTip().startsWith(ownTip), qPrintable(widget->toolTip()));
    QVERIFY2(widget->toolTip().contains(QStringLiteral("“%1”").arg(text)),
             qPrintable(widget->toolTip()));
    QVERIFY(widget->toolTip().contains(QStringLiteral("一个字节是两位十六进制数字")));

    // The frame goes out as typed.
    f.find<QPushButton>(button.toLatin1().constData())->click();
    const std::vector<std::uint8_t> bytes =
        rfid::hexToBytes(rfid::keepHexDigits(rfid::buildFrame(command.toStdString(), "00")));
    QCOMPARE(QString::fromStdString(f.recording.frames.at(0).hex),
             QString::fromStdString(rfid::bytesToHex(bytes.data(), bytes.size())));

    // Whole bytes again: no frame, and the field's own tip back.
    edit->setText(start);
    QVERIFY(frame->isHidden());
    QCOMPARE(widget->toolTip(), ownTip);
}

void WindowTest::smallWindowScrollsAndSplits() {
    WindowFixture f(true);
    // Fits a 1366 x 768 screen with a panel, and a 1024 x 768 one.
    QVERIFY2(f.window->minimumSizeHint().height() <= 600,
             qPrintable(QString::number(f.window->minimumSizeHint().height())));
    QVERIFY(f.window->minimumSizeHint().width() <= 1000);
    f.window->resize(1024, 560);
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    QCoreApplication::processEvents();

    auto* splitter = f.find<QSplitter>("Splitter1");
    QCOMPARE(splitter->count(), 2);
    QCOMPARE(splitter->widget(1), f.window->logView()->parentWidget());
    QVERIFY2(splitter->sizes().at(1) >= 380, qPrintable(QString::number(splitter->sizes().at(1))));
    // The first page, taller than its room with every group shown, scrolls.
    auto* scroll = f.find<QWidget>("TabSheet1")->findChild<QScrollArea*>();
    QVERIFY(scroll != nullptr);
    QVERIFY(scroll->verticalScrollBar()->maximum() > 0);

    // The operator gives the log more room.
    splitter->setSizes({400, 600});
    QVERIFY(splitter->sizes().at(1) > splitter->sizes().at(0));
}

void WindowTest::simulatedCardsComeAndGo() {
    WindowFixture f;
    QCOMPARE(f.control.loadField(R"({"cards": [{"family": "mifare-s50", "uid": "21 43 65 87"},
                                               {"family": "mifare-s50", "uid": "22 43 65 87"}]})"),
             std::string());
    auto* menu = f.window->findChild<SimulatedCardsMenu*>("SimulatedCards");
    QVERIFY(menu != nullptr);
    QCOMPARE(menu->title(), QStringLiteral("模拟卡片"));
    const auto entries = [menu] {
        emit menu->aboutToShow();
        return menu->actions();
    };
    QCOMPARE(entries().size(), 2);
    QCOMPARE(entries()[1]->text(), QStringLiteral("mifare-s50  22 43 65 87"));
    QVERIFY(entries()[0]->isChecked() && entries()[1]->isChecked());

    f.window->S50S701Click();
    const auto readCardNumber = [&f] {
        f.clearLog();
        f.find<QPushButton>("Button29")->click();
        return f.log();
    };
    QVERIFY(readCardNumber().contains(QStringLiteral("检测到的卡的数量为多张卡..")));

    entries()[0]->trigger();
    QVERIFY(!entries()[0]->isChecked());
    QStringList log = readCardNumber();
    QVERIFY2(log.contains(QStringLiteral("返回卡号为:22436587")), qPrintable(log.join('|')));
    QVERIFY(log.contains(QStringLiteral("检测到的卡的数量为一张卡..")));

    entries()[1]->trigger();
    QCOMPARE(readCardNumber().value(0), stamped("读卡号操作失败   "));

    entries()[0]->trigger();
    QVERIFY(entries()[0]->isChecked() && !entries()[1]->isChecked());
    QVERIFY(readCardNumber().contains(QStringLiteral("返回卡号为:21436587")));
    QVERIFY(f.errors.messages.isEmpty());

    // Every card and tag has an identifier to be taken away by: an ISO15693 tag its UID,
    // E0 first; an identity card its number.
    QCOMPARE(
        f.control.loadField(R"({"cards": [{"family": "iso15693", "uid": "E0 04 01 50 2A 6C 31 D4"},
        {"family": "identity-card", "number": "A1 B2 C3 D4 E5 F6 07 18"}]})"),
        std::string());
    QCOMPARE(entries()[0]->text(), QStringLiteral("iso15693  E0 04 01 50 2A 6C 31 D4"));
    QCOMPARE(entries()[1]->text(), QStringLiteral("identity-card  A1 B2 C3 D4 E5 F6 07 18"));
    entries()[0]->trigger();
    entries()[1]->trigger();
    QVERIFY(!entries()[0]->isChecked() && !entries()[1]->isChecked());
    QVERIFY(f.errors.messages.isEmpty());

    // Only the simulated reader has cards to take away.
    WindowFixture device(
        apptest::WindowOptions{false, 0, {ReaderChoice::Kind::Device, RFIDSIM_PATH, std::nullopt}});
    QCOMPARE(device.window->findChild<SimulatedCardsMenu*>("SimulatedCards"), nullptr);
}

QTEST_MAIN(WindowTest)
#include "window_test.moc"
