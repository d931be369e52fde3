#include "app/workbench/card_workbench.h"

#include <QBoxLayout>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QUrl>
#include <memory>

#include "app/workbench/comparison_view.h"
#include "app/workbench/detected_cards_table.h"
#include "app/workbench/image_grid_model.h"
#include "app/workbench/image_grid_view.h"
#include "app/workbench/mifare_keys_box.h"
#include "app/workbench/workbench_files.h"
#include "cards/card_annotations.h"
#include "cards/card_detection.h"
#include "cards/card_reading.h"
#include "cards/common/image_file.h"
#include "ui/dialogs.h"
#include "ui/error_reporter.h"
#include "ui/named_widget.h"

namespace {

const QString kImageFileFilter =
    QStringLiteral("卡片文件 (*.json *.bin *.mfd *.dump *.eml *.txt *.mct);;所有文件 (*)");

QString outcomeText(rfid::cards::ProcedureOutcome outcome) {
    switch (outcome) {
        case rfid::cards::ProcedureOutcome::Complete:
            return QStringLiteral("整张卡已读完");
        case rfid::cards::ProcedureOutcome::Incomplete:
            return QStringLiteral("有些块没有读到，显示为 ??");
        case rfid::cards::ProcedureOutcome::NoReply:
            return QStringLiteral("读卡器无应答");
        case rfid::cards::ProcedureOutcome::Failed:
            return QStringLiteral("读卡器报错，读取中止");
    }
    return {};
}

bool hasUnknownBytes(const rfid::cards::CardImage& image) {
    return std::any_of(image.bytes.begin(), image.bytes.end(),
                       [](const rfid::cards::ImageByte& byte) { return !byte; });
}

// A request of many exchanges tells `progress` how far it got and ends when it is cancelled.
template <typename Request>
void follow(QProgressDialog& progress, Request& request) {
    request.progress = [&progress](int done, int total, const std::string& step) {
        progress.setMaximum(total);
        progress.setValue(done);
        progress.setLabelText(qtText(step));
    };
    request.cancelled = [&progress] { return progress.wasCanceled(); };
}

QStringList droppedFiles(const QMimeData* data) {
    QStringList files;
    if (data == nullptr || !data->hasUrls()) {
        return files;
    }
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile()) {
            return {};
        }
        files.append(url.toLocalFile());
    }
    return files;
}

}  // namespace

CardWorkbench::CardWorkbench(const WorkbenchContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window),
      context_(context),
      detectButton_(named<QPushButton>("WorkbenchDetect", QStringLiteral("识别卡片"))),
      readButton_(named<QPushButton>("WorkbenchRead", QStringLiteral("读整卡"))),
      openButton_(named<QPushButton>("WorkbenchOpen", QStringLiteral("打开…"))),
      saveButton_(named<QPushButton>("WorkbenchSave", QStringLiteral("保存…"))),
      compareWithFileButton_(
          named<QPushButton>("WorkbenchCompareWithFile", QStringLiteral("与文件比较…"))),
      compareFilesButton_(
          named<QPushButton>("WorkbenchCompareFiles", QStringLiteral("比较两个文件…"))),
      status_(named<QLabel>("WorkbenchStatus")),
      cardsTable_(new DetectedCardsTable),
      keysBox_(new MifareKeysBox(context.dialogs, context.errors, [this] { return shownImage(); })),
      tabs_(named<QTabWidget>("WorkbenchTabs")),
      gridModel_(new ImageGridModel(this)),
      grid_(new ImageGridView("WorkbenchGrid", gridModel_)),
      gridName_(named<QLabel>("WorkbenchGridName")),
      cardLines_(named<QPlainTextEdit>("WorkbenchCardLines")),
      comparison_(new ComparisonView) {
    setObjectName("Workbench");
    setWindowTitle(QStringLiteral("卡片工作台"));
    setAcceptDrops(true);

    detectButton_->setToolTip(QStringLiteral("问读卡器支持的每种卡：场中有哪些卡"));
    readButton_->setToolTip(QStringLiteral("读列表中选中的卡的全部块或页"));
    openButton_->setToolTip(
        QStringLiteral("打开卡片文件：JSON、.bin/.mfd/.dump、.eml、+Sector 文本；"
                       "也可以把文件拖到这个窗口上"));
    saveButton_->setToolTip(QStringLiteral("保存显示的卡片内容，格式按扩展名"));
    compareWithFileButton_->setToolTip(QStringLiteral("显示的卡片内容与一个文件比较"));
    compareFilesButton_->setToolTip(
        QStringLiteral("比较两个卡片文件；也可以同时把两个文件拖到这个窗口上"));
    status_->setWordWrap(true);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    gridName_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    cardLines_->setReadOnly(true);
    cardLines_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    cardLines_->setLineWrapMode(QPlainTextEdit::NoWrap);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {detectButton_, readButton_, openButton_, saveButton_,
                                compareWithFileButton_, compareFilesButton_}) {
        buttons->addWidget(button);
    }
    buttons->addStretch();

    auto* cardArea = new QWidget;
    auto* cardRow = new QHBoxLayout(cardArea);
    cardRow->setContentsMargins(0, 0, 0, 0);
    cardRow->addWidget(cardsTable_, 1);
    cardRow->addWidget(keysBox_);

    auto* contentPage = named<QSplitter>("WorkbenchContent", Qt::Vertical);
    auto* gridArea = new QWidget;
    auto* gridColumn = new QVBoxLayout(gridArea);
    gridColumn->setContentsMargins(0, 0, 0, 0);
    gridColumn->addWidget(gridName_);
    gridColumn->addWidget(grid_, 1);
    contentPage->addWidget(gridArea);
    contentPage->addWidget(cardLines_);
    contentPage->setStretchFactor(0, 4);
    contentPage->setStretchFactor(1, 1);
    tabs_->addTab(contentPage, QStringLiteral("卡片内容"));
    tabs_->addTab(comparison_, QStringLiteral("比较"));

    auto* splitter = named<QSplitter>("WorkbenchSplitter", Qt::Vertical);
    splitter->addWidget(cardArea);
    splitter->addWidget(tabs_);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 4);
    splitter->setChildrenCollapsible(false);
    splitter->setSizes({230, 470});

    auto* column = new QVBoxLayout(this);
    column->addLayout(buttons);
    column->addWidget(status_);
    column->addWidget(splitter, 1);

    connect(detectButton_, &QPushButton::clicked, this, &CardWorkbench::detect);
    connect(readButton_, &QPushButton::clicked, this, &CardWorkbench::readCard);
    connect(openButton_, &QPushButton::clicked, this, &CardWorkbench::openFile);
    connect(saveButton_, &QPushButton::clicked, this, &CardWorkbench::saveFile);
    connect(compareWithFileButton_, &QPushButton::clicked, this, &CardWorkbench::compareWithFile);
    connect(compareFilesButton_, &QPushButton::clicked, this, &CardWorkbench::compareFiles);
    connect(cardsTable_, &DetectedCardsTable::chosen, this, &CardWorkbench::chooseCard);

    say(QStringLiteral("“识别卡片”列出场中的卡；选一张卡，再“读整卡”。也可以打开或拖入卡片文件。"));
    resize(1100, 720);
}

const rfid::cards::CardImage* CardWorkbench::shownImage() const {
    return gridModel_->image() ? &*gridModel_->image() : nullptr;
}

void CardWorkbench::detect() {
    if (busy_) {
        return;
    }
    setBusy(true);
    const std::unique_ptr<QProgressDialog> progress(progressDialog(QStringLiteral("识别卡片")));
    rfid::cards::DetectRequest request;
    follow(*progress, request);
    const rfid::cards::Detection detection = rfid::cards::detectCards(context_.session, request);
    progress->reset();
    setBusy(false);

    cards_ = detection.cards;
    chosen_.reset();
    cardsTable_->list(cards_);
    QString status = detection.cancelled ? QStringLiteral("识别已取消；") : QString();
    status += cards_.empty() ? QStringLiteral("场中没有找到卡")
                             : QStringLiteral("找到 %1 张卡，选一张来读").arg(cards_.size());
    for (const std::string& note : detection.notes) {
        status += QStringLiteral("\n") + qtText(note);
    }
    say(status);
}

void CardWorkbench::chooseCard(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= cards_.size()) {
        return;
    }
    chosen_ = cards_[static_cast<std::size_t>(index)];
    if (context_.chooseCard) {
        context_.chooseCard(chosen_->family, qtText(chosen_->uidText));
    }
    say(QStringLiteral("已选 %1 %2；“读整卡”读它")
            .arg(qtText(chosen_->kind), qtText(chosen_->uidText)));
}

void CardWorkbench::readCard() {
    if (busy_) {
        return;
    }
    if (!chosen_) {
        // With one card in the field there is nothing to choose.
        detect();
        if (cards_.size() != 1) {
            if (!cards_.empty()) {
                say(QStringLiteral("场中有 %1 张卡：在列表中选一张，再“读整卡”")
                        .arg(cards_.size()));
            }
            return;
        }
        cardsTable_->selectRow(0);
    }
    const rfid::cards::DetectedCard card = *chosen_;
    setBusy(true);
    const std::unique_ptr<QProgressDialog> progress(progressDialog(QStringLiteral("读整卡")));
    rfid::cards::WholeCardRequest request;
    request.family = card.family;
    request.uid = card.uid;
    if (card.family == "mifare") {
        request.mifareKeys = keysBox_->keys();
    }
    follow(*progress, request);
    rfid::cards::WholeCardReading reading = rfid::cards::readWholeCard(context_.session, request);
    progress->reset();
    setBusy(false);

    QString status =
        reading.cancelled ? QStringLiteral("已取消，显示读到的部分") : outcomeText(reading.outcome);
    if (!reading.note.empty()) {
        status += QStringLiteral("：") + qtText(reading.note);
    }
    // The reader's anticollision, not the list, picks which of several cards of one standard
    // answers: the operator is told when it was another one.
    if (reading.image && !reading.image->uid.empty() && reading.image->uid != card.uid) {
        status = QStringLiteral("读到的是另一张卡（UID 与选中的不同）；") + status;
    }
    const QString name = QStringLiteral("%1 %2").arg(qtText(card.kind), qtText(card.uidText));
    if (reading.image) {
        showImage(std::move(*reading.image), name);
    } else {
        // A card without a memory image (Type B) shows what the detection learnt of it.
        gridModel_->clear();
        gridName_->setText(name);
        shownName_.clear();
        QStringList lines;
        for (const rfid::cards::CardFact& fact : card.facts) {
            lines.append(qtText(fact.name) + QStringLiteral(": ") + qtText(fact.value));
        }
        lines += qtTexts(card.unknowns);
        showLines(lines);
    }
    say(status + QStringLiteral("（%1 次交换）").arg(reading.exchanges));
}

void CardWorkbench::openFile() {
    if (const std::optional<QString> path = chooseImageFile(QStringLiteral("打开卡片文件"))) {
        openImageFile(*path);
    }
}

bool CardWorkbench::openImageFile(const QString& path) {
    ImageFileReading reading = readImageFile(path);
    if (!reading.image) {
        context_.errors.report(reading.error);
        return false;
    }
    showImage(std::move(*reading.image), path);
    say(QStringLiteral("已打开 %1").arg(path));
    return true;
}

void CardWorkbench::saveFile() {
    const rfid::cards::CardImage* image = shownImage();
    if (image == nullptr) {
        context_.errors.report(QStringLiteral("没有可保存的卡片内容：先读一张卡或打开一个文件"));
        return;
    }
    const std::optional<QString> path = context_.dialogs.saveFileIn(
        this, QStringLiteral("保存卡片文件"), kImageFileFilter, rememberedFolder());
    if (!path) {
        return;
    }
    rememberFolderOf(*path);
    const rfid::cards::ImageFormat format = rfid::cards::imageFormatOf(path->toStdString());
    // The sector text holds sectors alone: a card without them would be saved as an empty file.
    if (format == rfid::cards::ImageFormat::Text && image->shape.sectors.empty()) {
        context_.errors.report(
            QStringLiteral("%1：%2 没有扇区，不能存成 +Sector 文本；请用 .json、.bin 或 .eml")
                .arg(*path, qtText(image->shape.label)));
        return;
    }
    if (!rfid::cards::keepsUnknownBytes(format) && hasUnknownBytes(*image) &&
        !context_.dialogs.confirm(
            this, QStringLiteral("保存卡片文件"),
            QStringLiteral("%1 不能记下未知的字节，它们会写成 00。仍然保存吗？（.json 能记下）")
                .arg(qtText(rfid::cards::formatName(format))))) {
        return;
    }
    if (const QString error = saveWholeFile(*path, rfid::cards::writeImage(format, *image));
        !error.isEmpty()) {
        context_.errors.report(error);
        return;
    }
    say(QStringLiteral("已保存 %1").arg(*path));
}

void CardWorkbench::compareWithFile() {
    const rfid::cards::CardImage* image = shownImage();
    if (image == nullptr) {
        context_.errors.report(QStringLiteral("没有可比较的卡片内容：先读一张卡或打开一个文件"));
        return;
    }
    const std::optional<QString> path = chooseImageFile(QStringLiteral("与哪个文件比较"));
    if (!path) {
        return;
    }
    ImageFileReading reading = readImageFile(*path);
    if (!reading.image) {
        context_.errors.report(reading.error);
        return;
    }
    compareShownWith(*reading.image, *path);
}

void CardWorkbench::compareFiles() {
    const std::optional<QString> left = chooseImageFile(QStringLiteral("比较：第一个文件"));
    if (!left) {
        return;
    }
    if (const std::optional<QString> right = chooseImageFile(QStringLiteral("比较：第二个文件"))) {
        compareImageFiles(*left, *right);
    }
}

bool CardWorkbench::compareImageFiles(const QString& left, const QString& right) {
    ImageFileReading leftReading = readImageFile(left);
    if (!leftReading.image) {
        context_.errors.report(leftReading.error);
        return false;
    }
    ImageFileReading rightReading = readImageFile(right);
    if (!rightReading.image) {
        context_.errors.report(rightReading.error);
        return false;
    }
    comparison_->compare(*leftReading.image, left, *rightReading.image, right);
    tabs_->setCurrentWidget(comparison_);
    say(QStringLiteral("比较 %1 和 %2").arg(left, right));
    return true;
}

void CardWorkbench::compareShownWith(const rfid::cards::CardImage& other, const QString& name) {
    comparison_->compare(*shownImage(), shownName_.isEmpty() ? gridName_->text() : shownName_,
                         other, name);
    tabs_->setCurrentWidget(comparison_);
    say(QStringLiteral("比较显示的卡片内容和 %1").arg(name));
}

void CardWorkbench::dragEnterEvent(QDragEnterEvent* event) {
    const qsizetype files = droppedFiles(event->mimeData()).size();
    if (files == 1 || files == 2) {
        event->acceptProposedAction();
    }
}

void CardWorkbench::dropEvent(QDropEvent* event) {
    const QStringList files = droppedFiles(event->mimeData());
    if (files.size() == 1) {
        openImageFile(files[0]);
    } else if (files.size() == 2) {
        compareImageFiles(files[0], files[1]);
    } else {
        return;
    }
    event->acceptProposedAction();
}

void CardWorkbench::showImage(rfid::cards::CardImage image, const QString& name) {
    rfid::cards::ImageAnnotations annotations = rfid::cards::annotateImage(image);
    QStringList lines = qtTexts(annotations.cardLines);
    if (!annotations.ndefLines.empty()) {
        lines.append(QStringLiteral("NDEF:"));
        lines += qtTexts(annotations.ndefLines);
    }
    shownName_ = name;
    gridName_->setText(QStringLiteral("%1（%2）").arg(name, qtText(image.shape.label)));
    gridModel_->show(std::move(image), std::move(annotations));
    showLines(lines);
    tabs_->setCurrentIndex(0);
}

void CardWorkbench::showLines(const QStringList& lines) {
    cardLines_->setPlainText(lines.join('\n'));
}

void CardWorkbench::setBusy(bool busy) {
    busy_ = busy;
    for (QPushButton* button : {detectButton_, readButton_, openButton_, saveButton_,
                                compareWithFileButton_, compareFilesButton_}) {
        button->setEnabled(!busy);
    }
}

void CardWorkbench::say(const QString& status) {
    status_->setText(status);
}

QProgressDialog* CardWorkbench::progressDialog(const QString& title) {
    auto* progress = new QProgressDialog(title, QStringLiteral("取消"), 0, 1, this);
    progress->setObjectName("WorkbenchProgress");
    progress->setWindowTitle(title);
    progress->setWindowModality(Qt::WindowModal);
    progress->setAutoReset(false);
    progress->setAutoClose(false);
    progress->setMinimumDuration(300);
    progress->setValue(0);
    return progress;
}

std::optional<QString> CardWorkbench::chooseImageFile(const QString& title) {
    std::optional<QString> path =
        context_.dialogs.openFileIn(this, title, kImageFileFilter, rememberedFolder());
    if (path) {
        rememberFolderOf(*path);
    }
    return path;
}
