#pragma once
// The main window TForm1: the page control with its six pages, the log view, the status bar
// with the clock, the menus, and the page-selection and reading-state operations. It composes
// the pages and holds no protocol: every command goes through the session.

#include <QMainWindow>
#include <QSize>
#include <QStringList>
#include <QTimer>
#include <array>
#include <vector>

#include "app/reader_choice.h"
#include "app/reader_panel.h"
#include "link/session.h"

class CardWorkbench;
class CommunicationGroup;
class Dialogs;
class ErrorReporter;
class LogView;
class LoopStatisticsPanel;
class OutputFormatPage;
class Page;
class QActionGroup;
class QLabel;
class QSplitter;
class QTabWidget;
class RawConsole;
class ReadingStateGroup;
class SystemCommandsPage;
class TabRows;

struct WindowContext {
    rfid::ReaderLibrary& library;
    const rfid::Clock& clock;
    Dialogs& dialogs;
    ErrorReporter& errors;
    // Runs pending events inside the waits; tests pass one that also moves their clock.
    rfid::EventPump pump;
    // Shows every tab and the hidden groups of the first page.
    bool expert = false;
    // What the status bar says of the reader library.
    ReaderChoice reader = {};
    // The size the window opens with; the program makes it fit the screen.
    QSize size = {1180, 720};
};

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(const WindowContext& context, QWidget* parent = nullptr);
    ~TForm1() override;

    rfid::Session& session() { return session_; }
    LogView* logView() const { return RichEdit1; }
    CardWorkbench* workbench() const { return workbench_; }
    QLabel* statusPanel(int index) const { return statusPanels_.at(index); }

    // Puts a card page in place of the placeholder at `index` (2 to 5), keeping the tab's
    // caption and visibility, and selects the start entries of the page's lists. From then on a
    // page change by the operator clears the page's loop boxes.
    void installPage(int index, Page* page);

public slots:
    void FormCreate();
    void FormClose();
    // Lists the system's serial ports, then `alsoListed`.
    void GetCom(const QStringList& alsoListed = {});
    void PageControl1Change();
    void Timer1Timer();
    void MenuItem2Click();  // save the log

    void N4Click();  // 退出
    void N5Click();  // 帮助
    void N11Click();
    void N12Click();
    void N13Click();
    void N14Click();
    void N51Click();
    void N61Click();

    void COM1Click();
    void N10Click();
    void S50S701Click();
    void Ultralight1Click();
    void ISO14443B1Click();
    void ISO156931Click();

    void N6Click();
    void N7Click();
    void N8Click();

    // Shows the card workbench, a window of its own.
    void showWorkbench();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildShortcuts();
    void buildStatusBar();
    void selectPage(int index);
    void markStyle();
    // A card chosen in the workbench: its UID goes to the page of its family.
    void receiveChosenCard(const std::string& family, const QString& uid);

    ErrorReporter& errors_;
    Dialogs& dialogs_;
    const rfid::Clock& clock_;
    LogView* RichEdit1 = nullptr;
    // Tells the reader panel how each exchange went.
    WatchedReaderLibrary watchedLibrary_;
    rfid::Session session_;
    QTabWidget* PageControl1 = nullptr;
    TabRows* tabRows_ = nullptr;
    QSplitter* Splitter1 = nullptr;
    CommunicationGroup* GroupBox1 = nullptr;
    RawConsole* GroupBox5 = nullptr;
    ReadingStateGroup* GroupBox4 = nullptr;
    OutputFormatPage* outputFormat_ = nullptr;
    SystemCommandsPage* systemCommands_ = nullptr;
    std::vector<Page*> cardPages_;
    CardWorkbench* workbench_ = nullptr;
    std::array<QLabel*, 4> statusPanels_{};
    LoopStatisticsPanel* loopStatisticsPanel_ = nullptr;
    ReaderPanel* readerPanel_ = nullptr;
    ReaderChoice reader_;
    QActionGroup* styleEntries_ = nullptr;
    QTimer Timer1;
    // Set while a page-selection operation switches pages: that is no page change by the
    // operator, so the loop boxes stay ticked.
    bool selectingPage_ = false;
};
