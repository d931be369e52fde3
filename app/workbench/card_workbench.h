#pragma once
// The card workbench "卡片工作台", a window of its own beside the main window: what cards are in
// the field, a whole card read into a grid with each row's meaning, card image files opened and
// saved, and two images compared. The card knowledge is the Qt-free code of cards/; this window
// shows it and runs it through the main window's session.

#include <QWidget>
#include <functional>
#include <optional>
#include <string>

#include "cards/common/card_image.h"
#include "cards/common/detected_card.h"
#include "link/session.h"

class ComparisonView;
class DetectedCardsTable;
class Dialogs;
class ErrorReporter;
class ImageGridModel;
class ImageGridView;
class MifareKeysBox;
class QLabel;
class QPlainTextEdit;
class QProgressDialog;
class QPushButton;
class QTabWidget;

struct WorkbenchContext {
    rfid::Session& session;
    ErrorReporter& errors;
    Dialogs& dialogs;
    // The operator chose a detected card: its family (rfidctl's word) and its UID or PUPI as
    // that family's page writes it.
    std::function<void(const std::string& family, const QString& uid)> chooseCard;
};

class CardWorkbench final : public QWidget {
    Q_OBJECT
public:
    explicit CardWorkbench(const WorkbenchContext& context, QWidget* parent = nullptr);

    // The image the grid shows, if any.
    const rfid::cards::CardImage* shownImage() const;

public slots:
    void detect();           // 识别卡片
    void readCard();         // 读整卡
    void openFile();         // 打开…
    void saveFile();         // 保存…
    void compareWithFile();  // 与文件比较…
    void compareFiles();     // 比较两个文件…
    void chooseCard(int index);

    // Opens the image in `path` into the grid; a file that holds none is refused with the
    // reason and the grid stays as it was.
    bool openImageFile(const QString& path);
    // Compares the images of two files; either one refused leaves the comparison as it was.
    bool compareImageFiles(const QString& left, const QString& right);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void showImage(rfid::cards::CardImage image, const QString& name);
    void showLines(const QStringList& lines);
    void compareShownWith(const rfid::cards::CardImage& other, const QString& name);
    void setBusy(bool busy);
    void say(const QString& status);
    // A progress dialog for work of many exchanges; its cancel button ends the work.
    QProgressDialog* progressDialog(const QString& title);
    std::optional<QString> chooseImageFile(const QString& title);

    WorkbenchContext context_;
    std::vector<rfid::cards::DetectedCard> cards_;
    std::optional<rfid::cards::DetectedCard> chosen_;
    QString shownName_;
    bool busy_ = false;

    QPushButton* detectButton_;
    QPushButton* readButton_;
    QPushButton* openButton_;
    QPushButton* saveButton_;
    QPushButton* compareWithFileButton_;
    QPushButton* compareFilesButton_;
    QLabel* status_;
    DetectedCardsTable* cardsTable_;
    MifareKeysBox* keysBox_;
    QTabWidget* tabs_;
    ImageGridModel* gridModel_;
    ImageGridView* grid_;
    QLabel* gridName_;
    QPlainTextEdit* cardLines_;
    ComparisonView* comparison_;
};
