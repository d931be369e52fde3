// The card workbench, offscreen, on the simulated reader: detection lists every card of the
// field and a chosen row fills its page's UID field; a whole card read shows its known rows, its
// unknown bytes as unknown and each row's meaning; image files of every format open, damaged
// ones are refused with the line and nothing changes; a comparison marks exactly the differing
// blocks; the file dialogs start in the last folder; no name of the workbench is taken twice.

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

namespace {

using rfid::cards::CardImage;

// An S50 whose sector 2 no default key opens.
const char* const kSecretSector = R"({"cards": [{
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

const ImageGridModel* gridModel(const QTableView* grid) {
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

GridRow gridRow(const QTableView* grid, int row) {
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
int rowOfUnit(const QTableView* grid, int unit) {
    const ImageGridModel* model = gridModel(grid);
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->unitAt(row) == unit) {
            return row;
        }
    }
    return -1;
}

QStringList units(const QTableView* grid) {
    QStringList shown;
    for (int row = 0; row < grid->model()->rowCount(); ++row) {
        shown.append(grid->model()->headerData(row, Qt::Vertical).toString());
    }
    return shown;
}

// An S50 image whose every byte is known: block n holds n in every byte, the trailers fresh.
CardImage knownS50() {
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

CardImage knownUltralight() {
    CardImage image(rfid::ultralight::imageShapes().front());
    for (int page = 0; page < image.shape.units; ++page) {
        for (auto& byte : image.unit(page)) {
            byte = static_cast<std::uint8_t>(0x40 + page);
        }
    }
    return image;
}

void writeFile(const QString& path, const std::string& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

QString fileText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

class WorkbenchTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void opensFromTheMenu();
    void detectListsEveryCard();
    void choosingARowFillsThePageField();
    void readShowsKnownAndUnknownRows_data();
    void readShowsKnownAndUnknownRows();
    void annotationsAreShown_data();
    void annotationsAreShown();
    void typeBShowsWhatTheDetectionKnows();
    void readCanBeCancelled();
    void opensEveryFormat_data();
    void opensEveryFormat();
    void refusesDamagedFiles_data();
    void refusesDamagedFiles();
    void savesInTheFormatOfTheName();
    void compareNamesExactlyTheDifferingBlocks();
    void comparesTheCardReadWithAFile();
    void droppedFilesOpenOrCompare();
    void dialogsStartInTheLastFolder();
    void keyFilesAddKeysAndFoundKeysSave();
    void namesAreTakenOnce();

private:
    QTemporaryDir settings_;
    QTemporaryDir files_;
    QString file(const QString& name) const { return files_.filePath(name); }
};

void WorkbenchTest::initTestCase() {
    // The remembered folder goes to a settings file of the test's own.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings_.path());
    QVERIFY(settings_.isValid() && files_.isValid());
}

void WorkbenchTest::opensFromTheMenu() {
    apptest::PageWindow w(0, "all.json");
    auto* action = w.f.window->findChild<QAction*>("ShowWorkbench");
    QVERIFY(action != nullptr);
    QCOMPARE(action->text(), QStringLiteral("卡片工作台"));
    QVERIFY(!w.f.window->workbench()->isVisible());
    action->trigger();
    QVERIFY(w.f.window->workbench()->isVisible());
    QCOMPARE(w.f.window->workbench()->windowTitle(), QStringLiteral("卡片工作台"));
}

void WorkbenchTest::detectListsEveryCard() {
    WorkbenchWindow w("all.json");
    w.f.clearLog();
    w.click("WorkbenchDetect");
    QCOMPARE(w.cards()->rowCount(), 4);
    QCOMPARE(w.detectedRow(0), (QStringList{"S50/S70", "S50", "C4 7E 12 9B"}));
    QCOMPARE(w.detectedRow(1), (QStringList{"Ultralight", "Ultralight", "04 A3 5C 1E 7B 29 80"}));
    QCOMPARE(w.detectedRow(2), (QStringList{"ISO14443B", "identity card", "41 30 0A 10"}));
    QCOMPARE(w.detectedRow(3), (QStringList{"ISO15693", "ISO15693", "E0 04 01 50 2A 6C 31 D4"}));
    QVERIFY2(w.cards()->item(3, 3)->text().contains("NXP"),
             qPrintable(w.cards()->item(3, 3)->text()));
    QVERIFY(w.f.errors.messages.isEmpty());
}

void WorkbenchTest::choosingARowFillsThePageField() {
    WorkbenchWindow w("all.json");
    w.choose("41 30 0A 10");
    QCOMPARE(w.find<QLineEdit>("Edit76")->text(), QStringLiteral("41 30 0A 10"));
    w.find<QLineEdit>("Edit76")->clear();
    w.choose("E0 04 01 50 2A 6C 31 D4");
    for (const char* field : {"Edit55", "Edit50", "Edit19", "Edit28", "Edit32", "Edit36", "Edit38",
                              "Edit41", "Edit43"}) {
        QCOMPARE(w.find<QLineEdit>(field)->text(), QStringLiteral("E0 04 01 50 2A 6C 31 D4"));
    }
    // Another family's page keeps its own.
    QCOMPARE(w.find<QLineEdit>("Edit76")->text(), QString());
}

void WorkbenchTest::readShowsKnownAndUnknownRows_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("fieldText");
    QTest::addColumn<QString>("uid");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("knownUnit");
    QTest::addColumn<QString>("knownHex");
    QTest::addColumn<int>("unknownUnit");
    QTest::newRow("S50") << "mifare.json" << kSecretSector << "3E 5A 91 C7" << 64 << 16
                         << "48 65 6C 6C 6F 20 66 72 6F 6D 20 53 35 30 21 20" << 8;
    QTest::newRow("S70") << "mifare-s70.json" << QString() << "8C 21 D4 07" << 256 << 200
                         << "53 37 30 20 6C 61 72 67 65 20 73 65 63 74 6F 72" << -1;
    QTest::newRow("Ultralight") << "ultralight.json" << QString() << "04 52 9D 6A 31 C8 80" << 16
                                << 4 << "52 45 41 44" << -1;
    QTest::newRow("ISO15693") << "iso15693.json" << QString() << "E0 07 00 00 1F 3B 9A 02" << 28
                              << 1 << "45 44 20 44" << -1;
}

void WorkbenchTest::readShowsKnownAndUnknownRows() {
    QFETCH(QString, field);
    QFETCH(QString, fieldText);
    QFETCH(QString, uid);
    QFETCH(int, rows);
    QFETCH(int, knownUnit);
    QFETCH(QString, knownHex);
    QFETCH(int, unknownUnit);
    const QByteArray text = fieldText.toUtf8();
    WorkbenchWindow w(field.toLatin1().constData(), text.isEmpty() ? nullptr : text.constData());
    w.choose(uid);
    w.click("WorkbenchRead");
    QVERIFY2(w.f.errors.messages.isEmpty(), qPrintable(w.f.errors.messages.join('\n')));
    QVERIFY(w.bench()->shownImage() != nullptr);
    QTableView* grid = w.grid();
    QCOMPARE(grid->model()->rowCount(), rows);
    QCOMPARE(gridRow(grid, knownUnit).hex, knownHex);
    if (unknownUnit >= 0) {
        const GridRow unknown = gridRow(grid, unknownUnit);
        QCOMPARE(unknown.hex, QStringList(16, "??").join(' '));
        QCOMPARE(unknown.text, QString(16, QChar(0x2591)));
        // Nothing of an unknown row is read as zeros.
        QVERIFY(!w.bench()->shownImage()->known(unknownUnit));
    }
    // Every row the card gave shows its bytes.
    for (int unit = 0; unit < rows; ++unit) {
        if (w.bench()->shownImage()->known(unit)) {
            QVERIFY2(!gridRow(grid, unit).hex.contains("??"),
                     qPrintable(gridRow(grid, unit).label));
        }
    }
}

void WorkbenchTest::annotationsAreShown_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("uid");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("words");
    QTest::newRow("S50 trailer") << "mifare.json"
                                 << "3E 5A 91 C7" << 7 << "07"
                                 << "控制块"
                                 << "FF FF FF FF FF FF";
    QTest::newRow("S50 value block") << "mifare.json"
                                     << "3E 5A 91 C7" << 4 << "04"
                                     << "值块"
                                     << "34816";
    QTest::newRow("Ultralight lock page") << "ultralight.json"
                                          << "04 52 9D 6A 31 C8 80" << 2 << "2"
                                          << "锁定位"
                                          << "4";
    QTest::newRow("ISO15693 locked block") << "iso15693.json"
                                           << "E0 07 00 00 1F 3B 9A 02" << 0 << "0"
                                           << "数据块"
                                           << "locked";
}

void WorkbenchTest::annotationsAreShown() {
    QFETCH(QString, field);
    QFETCH(QString, uid);
    QFETCH(int, unit);
    QFETCH(QString, label);
    QFETCH(QString, role);
    QFETCH(QString, words);
    WorkbenchWindow w(field.toLatin1().constData());
    w.choose(uid);
    w.click("WorkbenchRead");
    QVERIFY(w.bench()->shownImage() != nullptr);
    const GridRow row = gridRow(w.grid(), rowOfUnit(w.grid(), unit));
    QCOMPARE(row.label, label);
    QCOMPARE(row.role, role);
    const rfid::cards::ImageAnnotations annotations =
        rfid::cards::annotateImage(*w.bench()->shownImage());
    QCOMPARE(row.meaning, QString::fromStdString(annotations.units[unit].text));
    QVERIFY2(row.meaning.contains(words), qPrintable(row.meaning));
}

void WorkbenchTest::typeBShowsWhatTheDetectionKnows() {
    WorkbenchWindow w("typeb.json");
    w.click("WorkbenchDetect");
    QVERIFY(w.cards()->rowCount() >= 1);
    w.cards()->setCurrentCell(0, 0);
    w.click("WorkbenchRead");
    QCOMPARE(w.grid()->model()->rowCount(), 0);
    QVERIFY(!w.find<QPlainTextEdit>("WorkbenchCardLines")->toPlainText().isEmpty());
}

void WorkbenchTest::readCanBeCancelled() {
    WorkbenchWindow w("mifare.json");
    w.choose("3E 5A 91 C7");
    w.f.duringWaits = [&w] {
        if (auto* progress = w.find<QProgressDialog>("WorkbenchProgress")) {
            progress->cancel();
        }
    };
    w.click("WorkbenchRead");
    w.f.duringWaits = nullptr;
    QVERIFY2(w.status().startsWith(QStringLiteral("已取消")), qPrintable(w.status()));
    QVERIFY(w.find<QPushButton>("WorkbenchRead")->isEnabled());
    QVERIFY(w.find<QProgressDialog>("WorkbenchProgress") == nullptr);
}

void WorkbenchTest::opensEveryFormat_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("hex");
    for (const char* name :
         {"card.json", "card.bin", "card.mfd", "card.dump", "card.eml", "card.txt", "card.mct"}) {
        QTest::newRow(name) << name << 64 << 5 << "05 05 05 05 05 05 05 05 05 05 05 05 05 05 05 05";
    }
    for (const char* name : {"tag.json", "tag.bin", "tag.eml"}) {
        QTest::newRow(name) << name << 16 << 5 << "45 45 45 45";
    }
}

void WorkbenchTest::opensEveryFormat() {
    QFETCH(QString, name);
    QFETCH(int, rows);
    QFETCH(int, unit);
    QFETCH(QString, hex);
    const CardImage image = rows == 64 ? knownS50() : knownUltralight();
    const QString path = file(name);
    writeFile(path, rfid::cards::writeImage(rfid::cards::imageFormatOf(path.toStdString()), image));
    WorkbenchWindow w("all.json");
    w.f.dialogs.answers = {path};
    w.click("WorkbenchOpen");
    QVERIFY2(w.f.errors.messages.isEmpty(), qPrintable(w.f.errors.messages.join('\n')));
    QCOMPARE(w.grid()->model()->rowCount(), rows);
    QCOMPARE(gridRow(w.grid(), unit).hex, hex);
    QCOMPARE(w.bench()->shownImage()->bytes, image.bytes);
}

void WorkbenchTest::refusesDamagedFiles_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("reason");
    QTest::newRow("eml line") << "bad.eml"
                              << QByteArray(
                                     "00112233445566778899AABBCCDDEEFF\n"
                                     "00112233445566778899AABBCCDDEEFF\n"
                                     "0011223344556677zz99AABBCCDDEEFF\n")
                              << "line 3";
    QTest::newRow("raw size") << "bad.bin" << QByteArray(1000, '\0') << "1000 bytes";
    QTest::newRow("foreign json") << "bad.json" << QByteArray("{\"cards\": []}") << "format";
    QTest::newRow("text header") << "bad.txt" << QByteArray("hello\n") << "line 1";
}

void WorkbenchTest::refusesDamagedFiles() {
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    const QString good = file("good.json");
    writeFile(good, rfid::cards::writeImage(rfid::cards::ImageFormat::Json, knownS50()));
    const QString bad = file(name);
    writeFile(bad, content.toStdString());
    WorkbenchWindow w("all.json");
    w.f.dialogs.answers = {good, bad};
    w.click("WorkbenchOpen");
    QVERIFY(w.bench()->shownImage() != nullptr);
    const CardImage before = *w.bench()->shownImage();
    w.click("WorkbenchOpen");
    QCOMPARE(w.f.errors.messages.size(), 1);
    QVERIFY2(w.f.errors.messages[0].startsWith(bad), qPrintable(w.f.errors.messages[0]));
    QVERIFY2(w.f.errors.messages[0].contains(reason), qPrintable(w.f.errors.messages[0]));
    QCOMPARE(*w.bench()->shownImage(), before);
    QVERIFY(w.status().contains(good));
}

void WorkbenchTest::savesInTheFormatOfTheName() {
    WorkbenchWindow w("mifare.json");
    w.choose("3E 5A 91 C7");
    w.click("WorkbenchRead");
    QVERIFY(w.bench()->shownImage() != nullptr);
    const CardImage read = *w.bench()->shownImage();
    // A raw dump cannot say "unknown": the operator is asked, and no keeps the file unwritten.
    w.f.dialogs.answers = {file("read.bin"), file("read.json")};
    w.f.dialogs.confirmations = {false};
    w.click("WorkbenchSave");
    QCOMPARE(w.f.dialogs.questions.size(), 1);
    QVERIFY(!QFile::exists(file("read.bin")));
    w.click("WorkbenchSave");
    QCOMPARE(w.f.dialogs.questions.size(), 1);
    QCOMPARE(fileText(file("read.json")).toStdString(),
             rfid::cards::writeImage(rfid::cards::ImageFormat::Json, read));
    QVERIFY(w.f.errors.messages.isEmpty());
}

void WorkbenchTest::compareNamesExactlyTheDifferingBlocks() {
    CardImage left = knownS50();
    CardImage right = left;
    right.unit(5)[3] = 0xAA;
    right.unit(9)[0] = 0xBB;
    right.unit(9)[15] = std::nullopt;
    writeFile(file("left.json"), rfid::cards::writeImage(rfid::cards::ImageFormat::Json, left));
    writeFile(file("right.json"), rfid::cards::writeImage(rfid::cards::ImageFormat::Json, right));
    WorkbenchWindow w("all.json");
    w.f.dialogs.answers = {file("left.json"), file("right.json")};
    w.click("WorkbenchCompareFiles");
    QVERIFY2(w.f.errors.messages.isEmpty(), qPrintable(w.f.errors.messages.join('\n')));
    QCOMPARE(w.find<QLabel>("WorkbenchCompareSummary")->text(),
             QString::fromStdString(
                 rfid::cards::comparisonSummary(left, rfid::cards::compareImages(left, right))));

    QTableView* leftGrid = w.grid("WorkbenchCompareLeft");
    QTableView* rightGrid = w.grid("WorkbenchCompareRight");
    QCOMPARE(leftGrid->model()->rowCount(), 64);
    // The differing bytes, and only those, are marked on both sides.
    std::map<std::pair<int, int>, bool> marked;
    for (const QTableView* grid : {leftGrid, rightGrid}) {
        const ImageGridModel* model = gridModel(grid);
        for (int row = 0; row < model->rowCount(); ++row) {
            for (int column = 0; column < model->textColumn(); ++column) {
                if (model->index(row, column).data(Qt::BackgroundRole).isValid()) {
                    marked[{row, column}] = true;
                }
            }
        }
    }
    QCOMPARE(marked.size(), std::size_t{3});
    QVERIFY(marked.contains({5, 3}) && marked.contains({9, 0}) && marked.contains({9, 15}));
    QCOMPARE(gridRow(rightGrid, 9).hex.right(2), QStringLiteral("??"));

    w.find<QCheckBox>("WorkbenchHideIdentical")->click();
    QCOMPARE(units(leftGrid), (QStringList{"05", "09"}));
    QCOMPARE(units(rightGrid), (QStringList{"05", "09"}));
    w.find<QCheckBox>("WorkbenchHideIdentical")->click();
    QCOMPARE(leftGrid->model()->rowCount(), 64);
}

void WorkbenchTest::comparesTheCardReadWithAFile() {
    WorkbenchWindow w("all.json");
    w.choose("C4 7E 12 9B");
    w.click("WorkbenchRead");
    QVERIFY(w.bench()->shownImage() != nullptr);
    CardImage saved = *w.bench()->shownImage();
    saved.unit(16)[0] = 0x68;  // "hello" where the card says "Hello"
    writeFile(file("saved.json"), rfid::cards::writeImage(rfid::cards::ImageFormat::Json, saved));
    w.f.dialogs.answers = {file("saved.json")};
    w.click("WorkbenchCompareWithFile");
    QVERIFY2(w.f.errors.messages.isEmpty(), qPrintable(w.f.errors.messages.join('\n')));
    w.find<QCheckBox>("WorkbenchHideIdentical")->setChecked(true);
    QCOMPARE(units(w.grid("WorkbenchCompareLeft")), QStringList{"10"});
}

void WorkbenchTest::droppedFilesOpenOrCompare() {
    CardImage other = knownS50();
    other.unit(1)[1] = 0x11;
    writeFile(file("drop-a.eml"),
              rfid::cards::writeImage(rfid::cards::ImageFormat::Eml, knownS50()));
    writeFile(file("drop-b.eml"), rfid::cards::writeImage(rfid::cards::ImageFormat::Eml, other));
    WorkbenchWindow w("all.json");
    const auto drop = [&w](const QStringList& paths) {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& path : paths) {
            urls.append(QUrl::fromLocalFile(path));
        }
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(w.bench(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent event(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w.bench(), &event);
    };
    drop({file("drop-a.eml")});
    QVERIFY2(w.f.errors.messages.isEmpty(), qPrintable(w.f.errors.messages.join('\n')));
    QCOMPARE(w.grid()->model()->rowCount(), 64);
    drop({file("drop-a.eml"), file("drop-b.eml")});
    w.find<QCheckBox>("WorkbenchHideIdentical")->setChecked(true);
    QCOMPARE(units(w.grid("WorkbenchCompareRight")), QStringList{"01"});
    QVERIFY(w.f.errors.messages.isEmpty());
}

void WorkbenchTest::dialogsStartInTheLastFolder() {
    QTemporaryDir folder;
    const QString path = folder.filePath("card.json");
    writeFile(path, rfid::cards::writeImage(rfid::cards::ImageFormat::Json, knownS50()));
    {
        WorkbenchWindow w("all.json");
        w.f.dialogs.answers = {path};
        w.click("WorkbenchOpen");
    }
    WorkbenchWindow w("all.json");
    w.click("WorkbenchOpen");
    QCOMPARE(w.f.dialogs.startFolders, QStringList{folder.path()});
}

void WorkbenchTest::keyFilesAddKeysAndFoundKeysSave() {
    WorkbenchWindow w("mifare.json", kSecretSector);
    auto* list = w.find<QListWidget>("WorkbenchKeyList");
    const int defaults = list->count();
    QVERIFY(defaults > 0);
    QCOMPARE(list->item(0)->text(), QStringLiteral("FF FF FF FF FF FF"));

    writeFile(file("bad.keys"), "FFFFFFFFFFFF\nnot a key\n");
    writeFile(file("sector2.keys"), "# sector 2\n123456789ABC\nCB A9 87 65 43 21\nFFFFFFFFFFFF\n");
    w.f.dialogs.answers = {file("bad.keys"), file("sector2.keys")};
    w.click("WorkbenchAddKeys");
    QCOMPARE(w.f.errors.messages.size(), 1);
    QVERIFY2(w.f.errors.messages[0].contains("line 2"), qPrintable(w.f.errors.messages[0]));
    QCOMPARE(list->count(), defaults);
    w.click("WorkbenchAddKeys");
    QCOMPARE(list->count(), defaults + 2);

    // With the added keys, sector 2 reads too, and its keys are among those saved.
    w.choose("3E 5A 91 C7");
    w.click("WorkbenchRead");
    QVERIFY(w.bench()->shownImage() != nullptr);
    QVERIFY(w.bench()->shownImage()->known(8));
    w.f.dialogs.answers = {file("found.keys")};
    w.click("WorkbenchSaveKeys");
    const rfid::mifare::KeyList saved =
        rfid::mifare::parseKeyFile(fileText(file("found.keys")).toStdString());
    QVERIFY(saved.error.empty());
    QCOMPARE(saved.keys, rfid::mifare::keysFound(*w.bench()->shownImage()));
    QVERIFY(std::find(saved.keys.begin(), saved.keys.end(),
                      rfid::mifare::MifareKey{0x4D, 0x3A, 0x99, 0xC3, 0x51, 0xDD}) !=
            saved.keys.end());
    QCOMPARE(w.f.errors.messages.size(), 1);
}

void WorkbenchTest::namesAreTakenOnce() {
    WorkbenchWindow w("all.json");
    std::map<QString, int> names;
    for (const QObject* object : w.f.window->findChildren<QObject*>()) {
        if (!object->objectName().isEmpty()) {
            ++names[object->objectName()];
        }
    }
    for (const QObject* object : w.bench()->findChildren<QObject*>()) {
        const QString name = object->objectName();
        if (name.startsWith(QLatin1String("Workbench"))) {
            QVERIFY2(names[name] == 1, qPrintable(name));
        }
    }
    QCOMPARE(names[QStringLiteral("Workbench")], 1);
    QCOMPARE(names[QStringLiteral("ShowWorkbench")], 1);
}

QTEST_MAIN(WorkbenchTest)
#include "workbench_test.moc"
