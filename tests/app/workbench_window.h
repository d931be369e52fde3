#pragma once
// The card workbench's test fixture: the window on the simulated reader with the workbench
// shown, its grids read row by row as the operator reads them, and card images to open.

#include <QCheckBox>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <map>

#include "app/workbench/card_workbench.h"
#include "app/workbench/image_grid_model.h"
#include "cards/card_annotations.h"
#include "cards/common/image_comparison.h"
#include "cards/common/image_file.h"
#include "cards/mifare/image_shapes.h"
#include "cards/mifare/key_file.h"
#include "cards/ultralight/image_shapes.h"
#include "tests/app/page_window.h"

namespace workbenchtest {

using rfid::cards::CardImage;

// An S50 whose sector 2 no default key opens.
inline const char* const kSecretSector = R"({"cards": [{
    "family": "mifare-s50", "uid": "3E 5A 91 C7", "values": {"4": 34816},
    "blocks": {"16": "48 65 6C 6C 6F 20 66 72 6F 6D 20 53 35 30 21 20"},
    "sectors": {"2": {"key_a": "12 34 56 78 9A BC", "access": "FF 07 80 69",
                      "key_b": "CB A9 87 65 43 21"}}}]})";

// The window on a field file, or on the field `fieldText` describes, with the workbench shown.
struct WorkbenchWindow : apptest::PageWindow {
    explicit WorkbenchWindow(const char* field, const char* fieldText = nullptr)
        : PageWindow(0, field) {
        if (fieldText != nullptr) {
            const std::string error = f.control.loadField(fieldText);
            if (!error.empty()) {
                qFatal("%s", error.c_str());
            }
        }
        f.window->showWorkbench();
    }

    CardWorkbench* bench() const { return f.window->workbench(); }
    QTableWidget* cards() const { return find<QTableWidget>("WorkbenchCards"); }
    QTableView* grid(const char* name = "WorkbenchGrid") const { return find<QTableView>(name); }
    QString status() const { return find<QLabel>("WorkbenchStatus")->text(); }

    // Detects, then chooses the row whose UID column reads `uid`.
    void choose(const QString& uid) const {
        click("WorkbenchDetect");
        for (int row = 0; row < cards()->rowCount(); ++row) {
            if (cards()->item(row, 2)->text() == uid) {
                cards()->setCurrentCell(row, 0);
                return;
            }
        }
        QFAIL(qPrintable("no card " + uid + " listed"));
    }

    QStringList detectedRow(int row) const {
        QStringList cells;
        for (int column = 0; column < 3; ++column) {
            cells.append(cards()->item(row, column)->text());
        }
        return cells;
    }
};

inline const ImageGridModel* gridModel(const QTableView* grid) {
    return qobject_cast<const ImageGridModel*>(grid->model());
}

// A row of a grid as the operator reads it: its label, the bytes ("3E 5A ?? ..."), the type and
// the meaning.
struct GridRow {
    QString label;
    QString hex;
    QString text;
    QString role;
    QString meaning;
};

inline GridRow gridRow(const QTableView* grid, int row) {
    const ImageGridModel* model = gridModel(grid);
    QStringList bytes;
    for (int column = 0; column < model->textColumn(); ++column) {
        bytes.append(model->index(row, column).data().toString());
    }
    return {model->headerData(row, Qt::Vertical).toString(), bytes.join(' '),
            model->index(row, model->textColumn()).data().toString(),
            model->index(row, model->roleColumn()).data().toString(),
            model->index(row, model->meaningColumn()).data().toString()};
}

// The row that shows unit `unit`, or -1.
inline int rowOfUnit(const QTableView* grid, int unit) {
    const ImageGridModel* model = gridModel(grid);
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->unitAt(row) == unit) {
            return row;
        }
    }
    return -1;
}

inline QStringList units(const QTableView* grid) {
    QStringList shown;
    for (int row = 0; row < grid->model()->rowCount(); ++row) {
        shown.append(grid->model()->headerData(row, Qt::Vertical).toString());
    }
    return shown;
}

// An S50 image whose every byte is known: block n holds n in every byte, the trailers fresh.
inline CardImage knownS50() {
    CardImage image(rfid::mifare::imageShape(rfid::mifare::CardSize::S50));
    for (int block = 0; block < image.shape.units; ++block) {
        for (auto& byte : image.unit(block)) {
            byte = static_cast<std::uint8_t>(block);
        }
    }
    for (int sector = 0; sector < 16; ++sector) {
        const std::uint8_t trailer[16] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x07,
                                          0x80, 0x69, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
        auto bytes = image.unit(image.trailerOf(sector));
        std::copy(std::begin(trailer), std::end(trailer), bytes.begin());
    }
    image.uid = {0x3E, 0x5A, 0x91, 0xC7};
    return *rfid::cards::settled(image).image;
}

inline CardImage knownUltralight() {
    CardImage image(rfid::ultralight::imageShapes().front());
    for (int page = 0; page < image.shape.units; ++page) {
        for (auto& byte : image.unit(page)) {
            byte = static_cast<std::uint8_t>(0x40 + page);
        }
    }
    return image;
}

inline void writeFile(const QString& path, const std::string& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

inline QString fileText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace workbenchtest
