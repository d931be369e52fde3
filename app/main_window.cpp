#include "app/main_window.h"

#include <QAction>
#include <QActionGroup>
#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>

#include "app/card_pages.h"
#include "app/communication_group.h"
#include "app/help_box.h"
#include "app/log_view/log_view.h"
#include "app/loop_statistics_panel.h"
#include "app/raw_console.h"
#include "app/reading_state_group.h"
#include "app/simulated_cards_menu.h"
#include "app/styles.h"
#include "app/tab_rows.h"
#include "app/workbench/card_workbench.h"
#include "link/library_loader.h"
#include "link/simulator_control.h"
#include "link/time_stamp.h"
#include "settings/output_format_page.h"
#include "settings/system_commands_page.h"
#include "ui/dialogs.h"
#include "ui/error_reporter.h"
#include "ui/named_widget.h"
#include "ui/page.h"
#include "ui/page_context.h"
#include "ui/page_layout.h"
#include "ui/start_entry.h"
#include "ui/whole_bytes_hint.h"

namespace {

struct PageEntry {
    const char* name;
    const char* caption;
};

constexpr std::array<PageEntry, 6> kPages = {{
    {"TabSheet1", "USB 读卡器智能设置"},
    {"TabSheet4", "系统命令"},
    {"TabSheet2", "S50/S70"},
    {"TabSheet3", "Ultralight"},
    {"TabSheet5", "ISO14443B"},
    {"TabSheet6", "ISO15693"},
}};

constexpr int kStatusPanelWidths[] = {150, 30, 400, 200};

}  // namespace

TForm1::TForm1(const WindowContext& context, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint),
      errors_(context.errors),
      dialogs_(context.dialogs),
      clock_(context.clock),
      watchedLibrary_(context.library),
      session_(watchedLibrary_, context.clock, context.pump,
               [this](std::string line) {
                   if (RichEdit1 != nullptr) {
                       RichEdit1->appendLine(line);
                   }
               }),
      reader_(context.reader) {
    setObjectName("Form1");
    setWindowTitle(QStringLiteral("RFID"));

    // The pages and the log share the width as the operator drags it; a page taller or wider
    // than its share scrolls.
    Splitter1 = named<QSplitter>("Splitter1", Qt::Horizontal, this);
    QSplitter* splitter = Splitter1;
    auto* pageArea = named<QWidget>("PageArea", splitter);
    PageControl1 = named<QTabWidget>("PageControl1", pageArea);
    PageControl1->setMinimumWidth(420);
    tabRows_ = new TabRows(PageControl1, pageArea);
    auto* pageAreaLayout = new QVBoxLayout(pageArea);
    pageAreaLayout->setContentsMargins(0, 0, 0, 0);
    pageAreaLayout->setSpacing(0);
    pageAreaLayout->addWidget(tabRows_);
    pageAreaLayout->addWidget(PageControl1);

    // Page 0: the three hidden groups above the output format settings.
    auto* first = named<QWidget>(kPages[0].name);
    auto* firstContent = new QWidget;
    GroupBox1 = new CommunicationGroup(session_, errors_, firstContent);
    GroupBox5 = new RawConsole(session_, dialogs_, errors_, firstContent);
    GroupBox4 = new ReadingStateGroup(session_, firstContent);
    outputFormat_ = new OutputFormatPage(session_, firstContent);
    auto* serialAndState = new QHBoxLayout;
    serialAndState->addWidget(GroupBox1, 3);
    serialAndState->addWidget(GroupBox4, 2);
    auto* firstLayout = new QVBoxLayout(firstContent);
    firstLayout->addLayout(serialAndState);
    firstLayout->addWidget(GroupBox5);
    firstLayout->addWidget(outputFormat_);
    firstLayout->addStretch();
    fillWithScrolled(first, firstContent);
    PageControl1->addTab(first, QString::fromUtf8(kPages[0].caption));

    systemCommands_ = new SystemCommandsPage(session_);
    PageControl1->addTab(systemCommands_, QString::fromUtf8(kPages[1].caption));
    watchHexFields(systemCommands_);
    for (std::size_t index = 2; index < kPages.size(); ++index) {
        auto* placeholder = named<QWidget>(kPages[index].name);
        PageControl1->addTab(placeholder, QString::fromUtf8(kPages[index].caption));
    }
    for (int index = 1; index < PageControl1->count(); ++index) {
        PageControl1->setTabVisible(index, context.expert);
    }
    for (QGroupBox* hidden :
         {static_cast<QGroupBox*>(GroupBox1), static_cast<QGroupBox*>(GroupBox5),
          static_cast<QGroupBox*>(GroupBox4)}) {
        hidden->setVisible(context.expert);
    }

    tabRows_->refresh();

    auto* logGroup = new QGroupBox(splitter);
    RichEdit1 = new LogView(logGroup);
    auto* logLayout = new QVBoxLayout(logGroup);
    logLayout->addWidget(RichEdit1);

    splitter->addWidget(pageArea);
    splitter->addWidget(logGroup);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    splitter->setChildrenCollapsible(false);
    setCentralWidget(splitter);

    const PageContext pageContext{session_, errors_, dialogs_, systemCommands_->waitTimeField(),
                                  [this](int entry) { GroupBox1->selectAddressEntry(entry); }};
    for (const CardPageEntry& card : cardPages()) {
        installPage(card.tab, card.create(pageContext));
    }
    workbench_ = new CardWorkbench(
        {session_, errors_, dialogs_,
         [this](const std::string& family, const QString& uid) { receiveChosenCard(family, uid); }},
        this);

    buildMenus();
    buildShortcuts();
    buildStatusBar();

    connect(PageControl1, &QTabWidget::currentChanged, this, &TForm1::PageControl1Change);
    connect(RichEdit1, &LogView::saveRequested, this, &TForm1::MenuItem2Click);
    Timer1.setParent(this);
    Timer1.setObjectName("Timer1");
    Timer1.setInterval(1000);
    connect(&Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);

    resize(context.size);
    FormCreate();
    Timer1Timer();
    Timer1.start();
}

TForm1::~TForm1() {
    Timer1.stop();
    RichEdit1 = nullptr;
}

void TForm1::buildMenus() {
    struct Entry {
        const char* name;
        const char* caption;
        void (TForm1::*handler)();
    };
    const auto add = [this](QMenu* menu, const Entry& entry) {
        QAction* action = menu->addAction(QString::fromUtf8(entry.caption));
        action->setObjectName(entry.name);
        connect(action, &QAction::triggered, this, entry.handler);
    };
    QMenu* system = menuBar()->addMenu(QStringLiteral("系统"));
    add(system, {"N4", "退出", &TForm1::N4Click});
    QMenu* styles = menuBar()->addMenu(QStringLiteral("风格选择"));
    // The style in use carries a mark.
    styleEntries_ = new QActionGroup(this);
    for (const Entry& entry :
         {Entry{"N11", "风格1", &TForm1::N11Click}, Entry{"N12", "风格2", &TForm1::N12Click},
          Entry{"N13", "风格3", &TForm1::N13Click}, Entry{"N14", "风格4", &TForm1::N14Click},
          Entry{"N51", "风格5", &TForm1::N51Click}, Entry{"N61", "风格6", &TForm1::N61Click}}) {
        add(styles, entry);
        QAction* action = styles->actions().constLast();
        action->setCheckable(true);
        styleEntries_->addAction(action);
    }
    QMenu* about = menuBar()->addMenu(QStringLiteral("关于"));
    add(about, {"N5", "帮助", &TForm1::N5Click});
    QMenu* workbench = menuBar()->addMenu(QStringLiteral("工作台"));
    workbench->setObjectName("WorkbenchMenu");
    add(workbench, {"ShowWorkbench", "卡片工作台", &TForm1::showWorkbench});
    workbench->actions().constLast()->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_7));
    if (reader_.kind == ReaderChoice::Kind::Simulator) {
        const std::string path = reader_.path;
        const rfid::SimulatorControl control([path](const char* name) -> void* {
            const rfid::OpenedLibrary library = rfid::openLibrary(path);
            return library.handle != nullptr ? rfid::libraryFunction(library.handle, name)
                                             : nullptr;
        });
        menuBar()->addMenu(new SimulatedCardsMenu(control, errors_, this));
    }
}

// The page selections and reading states have no menu entries; these window-wide keys reach
// them.
void TForm1::buildShortcuts() {
    struct Key {
        QKeySequence keys;
        void (TForm1::*handler)();
    };
    const Key keys[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_1), &TForm1::COM1Click},
        {QKeySequence(Qt::CTRL | Qt::Key_2), &TForm1::N10Click},
        {QKeySequence(Qt::CTRL | Qt::Key_3), &TForm1::S50S701Click},
        {QKeySequence(Qt::CTRL | Qt::Key_4), &TForm1::Ultralight1Click},
        {QKeySequence(Qt::CTRL | Qt::Key_5), &TForm1::ISO14443B1Click},
        {QKeySequence(Qt::CTRL | Qt::Key_6), &TForm1::ISO156931Click},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_1), &TForm1::N6Click},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_2), &TForm1::N7Click},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_3), &TForm1::N8Click},
    };
    for (const Key& key : keys) {
        auto* action = new QAction(this);
        action->setShortcut(key.keys);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, key.handler);
        addAction(action);
    }
}

void TForm1::buildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName("StatusBar1");
    bar->setSizeGripEnabled(false);
    const QString texts[] = {QStringLiteral("  RFID"), QString(),
                             QStringLiteral("  演示系统  V 6.0"), QString()};
    // Two lines: the four panels of old, and below them ours, which a window 1024 pixels wide
    // could not hold beside them.
    auto* lines = named<QWidget>("StatusLines", bar);
    auto* column = new QVBoxLayout(lines);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* panels = new QHBoxLayout;
    auto* ours = new QHBoxLayout;
    column->addLayout(panels);
    column->addLayout(ours);
    for (std::size_t index = 0; index < statusPanels_.size(); ++index) {
        auto* panel = named<QLabel>("StatusPanel" + std::to_string(index), texts[index], lines);
        panel->setFixedWidth(kStatusPanelWidths[index]);
        panel->setFrameShape(QFrame::StyledPanel);
        panels->addWidget(panel);
        statusPanels_[index] = panel;
    }
    panels->addStretch();
    // The reader library, whether it loaded, and the address.
    readerPanel_ = new ReaderPanel(reader_, lines);
    readerPanel_->setFrameShape(QFrame::StyledPanel);
    readerPanel_->setContentsMargins(4, 0, 4, 0);
    ours->addWidget(readerPanel_);
    readerPanel_->refresh(session_.setadd);
    watchedLibrary_.watch([this](const std::string& problem, bool replied) {
        readerPanel_->exchanged(problem, replied, session_.setadd);
    });
    connect(GroupBox1->findChild<QComboBox*>("setadd"), &QComboBox::currentTextChanged, this,
            [this] { readerPanel_->refresh(session_.setadd); });

    // It appears with the first loop and keeps the last loop's tally once that loop has ended.
    loopStatisticsPanel_ = named<LoopStatisticsPanel>("LoopStatisticsPanel", lines);
    loopStatisticsPanel_->setFrameShape(QFrame::StyledPanel);
    loopStatisticsPanel_->setContentsMargins(6, 0, 6, 0);
    loopStatisticsPanel_->hide();
    ours->addWidget(loopStatisticsPanel_, 1);
    ours->addStretch();
    bar->addWidget(lines, 1);
    session_.reportLoopStatisticsTo([this](const rfid::LoopStatistics& statistics) {
        // The tool tip holds every count, which a narrow window leaves out.
        loopStatisticsPanel_->setTally(
            QString::fromStdString(rfid::loopStatisticsPanelText(statistics)),
            QString::fromStdString(rfid::loopStatisticsShortText(statistics)),
            QString::fromStdString(rfid::loopStatisticsDetails(statistics)));
        loopStatisticsPanel_->show();
    });
}

void TForm1::installPage(int index, Page* page) {
    if (index < 2 || index >= PageControl1->count()) {
        return;
    }
    const QString caption = PageControl1->tabText(index);
    const bool shown = PageControl1->isTabVisible(index);
    const bool current = PageControl1->currentIndex() == index;
    QWidget* placeholder = PageControl1->widget(index);
    selectingPage_ = true;
    PageControl1->removeTab(index);
    PageControl1->insertTab(index, page, caption);
    PageControl1->setTabVisible(index, shown);
    if (current) {
        PageControl1->setCurrentIndex(index);
    }
    selectingPage_ = false;
    // A card page installed over another one takes its place in the list of pages too.
    std::erase(cardPages_, placeholder);
    delete placeholder;
    cardPages_.push_back(page);
    selectStartEntries(page);
    watchHexFields(page);
    tabRows_->refresh();
}

void TForm1::FormCreate() {
    // Lay the window out first, so that the page control has the width it will open with.
    layout()->activate();
    const int width = Splitter1->width();
    Splitter1->setSizes({width * 3 / 5, width - width * 3 / 5});
    PageControl1->parentWidget()->layout()->activate();
    tabRows_->setTabWidth(PageControl1->width() / 3 - 1);
    selectStartEntries(GroupBox1);
    selectPage(0);
    applyStyle(kStartStyle);
    markStyle();
}

void TForm1::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

void TForm1::FormClose() {
    GroupBox1->Button2Click();
    workbench_->close();
    // Every wait and loop sees the flag at its next pass and returns, so the event loop regains
    // control and the program ends even when the window closes inside a running loop.
    session_.requestStop();
}

void TForm1::GetCom(const QStringList& alsoListed) {
    GroupBox1->GetCom(alsoListed);
}

void TForm1::PageControl1Change() {
    if (selectingPage_) {
        return;
    }
    GroupBox5->autoSendBox()->setChecked(false);
    for (const Page* page : cardPages_) {
        for (QCheckBox* box : page->boxesClearedOnPageChange()) {
            box->setChecked(false);
        }
    }
}

void TForm1::Timer1Timer() {
    statusPanels_[3]->setText(QString::fromStdString(rfid::clockPanelText(clock_.localTime())));
}

void TForm1::MenuItem2Click() {
    const std::optional<QString> path = dialogs_.saveFile(this, kSaveTitle, kTextFileFilter);
    if (!path) {
        return;
    }
    QString error;
    if (!RichEdit1->saveRtf(*path, &error)) {
        errors_.report(error);
    }
}

void TForm1::N4Click() {
    close();
}

void TForm1::N5Click() {
    QStringList pages;
    for (int index = 0; index < PageControl1->count(); ++index) {
        pages.append(PageControl1->tabText(index));
    }
    TForm2 box(pages, this);
    box.exec();
}

void TForm1::N11Click() {
    applyStyle(0);
    markStyle();
}
void TForm1::N12Click() {
    applyStyle(1);
    markStyle();
}
void TForm1::N13Click() {
    applyStyle(2);
    markStyle();
}
void TForm1::N14Click() {
    applyStyle(3);
    markStyle();
}
void TForm1::N51Click() {
    applyStyle(4);
    markStyle();
}
void TForm1::N61Click() {
    applyStyle(5);
    markStyle();
}

void TForm1::markStyle() {
    const QList<QAction*> entries = styleEntries_->actions();
    const int current = currentStyle();
    if (current >= 0 && current < entries.size()) {
        entries[current]->setChecked(true);
    }
}

void TForm1::selectPage(int index) {
    selectingPage_ = true;
    PageControl1->setCurrentIndex(index);
    selectingPage_ = false;
}

void TForm1::COM1Click() {
    selectPage(0);
}
void TForm1::N10Click() {
    selectPage(1);
}
void TForm1::S50S701Click() {
    selectPage(2);
}
void TForm1::Ultralight1Click() {
    selectPage(3);
}
void TForm1::ISO14443B1Click() {
    selectPage(4);
}
void TForm1::ISO156931Click() {
    selectPage(5);
}

void TForm1::showWorkbench() {
    // It opens over the main window the first time, and where the operator left it after.
    if (!workbench_->testAttribute(Qt::WA_Moved)) {
        workbench_->move(pos() + QPoint(40, 40));
    }
    workbench_->show();
    workbench_->raise();
    workbench_->activateWindow();
}

void TForm1::receiveChosenCard(const std::string& family, const QString& uid) {
    for (const CardPageEntry& card : cardPages()) {
        if (family == card.family) {
            if (auto* page = qobject_cast<Page*>(PageControl1->widget(card.tab))) {
                page->receiveUid(uid);
            }
        }
    }
}

void TForm1::N6Click() {
    GroupBox4->select(rfid::ReadingState::ReadWrite);
}
void TForm1::N7Click() {
    GroupBox4->select(rfid::ReadingState::UsbDebug);
}
void TForm1::N8Click() {
    GroupBox4->select(rfid::ReadingState::CardDetect);
}
