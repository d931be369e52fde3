// The card workbench on the cards of the simulated reader, offscreen: detection lists every
// card of the field and a chosen row fills its page's UID field; a whole card read shows its
// known rows, its unknown bytes as unknown and each row's meaning; a read can be cancelled;
// a comparison names exactly the differing blocks, of two files or of the card read and a file.

#include "tests/app/workbench_window.h"

using namespace workbenchtest;

namespace {

// The Ultralight of ultralight.json whose lock bits are set, alone in the field.
const char* const kLockedUltralight = R"({"cards": [{"family": "ultralight",
    "uid": "04 52 9D 6A 31 C8 80", "lock": "F2 00", "pages": {"4": "52 45 41 44"}}]})";

}  // namespace

class WorkbenchCardTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void detectListsEveryCard();
    void choosingARowFillsThePageField();
    void readShowsKnownAndUnknownRows_data();
    void readShowsKnownAndUnknownRows();
    void annotationsAreShown_data();
    void annotationsAreShown();
    void typeBShowsWhatTheDetectionKnows();
    void readCanBeCancelled();
    void saysWhenAnotherCardWasRead();
    void compareNamesExactlyTheDifferingBlocks();
    void comparesTheCardReadWithAFile();

private:
    QTemporaryDir settings_;
    QTemporaryDir files_;
    QString file(const QString& name) const { return files_.filePath(name); }
};

void WorkbenchCardTest::initTestCase() {
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings_.path());
    QVERIFY(settings_.isValid() && files_.isValid());
}

void WorkbenchCardTest::detectListsEveryCard() {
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

void WorkbenchCardTest::choosingARowFillsThePageField() {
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

void WorkbenchCardTest::readShowsKnownAndUnknownRows_data() {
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
    QTest::newRow("Ultralight") << "ultralight.json" << kLockedUltralight << "04 52 9D 6A 31 C8 80"
                                << 16 << 4 << "52 45 41 44" << -1;
    QTest::newRow("ISO15693") << "iso15693.json" << QString() << "E0 07 00 00 1F 3B 9A 02" << 28
                              << 1 << "45 44 20 44" << -1;
}

void WorkbenchCardTest::readShowsKnownAndUnknownRows() {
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

void WorkbenchCardTest::annotationsAreShown_data() {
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
    QTest::newRow("Ultralight lock page")
        << kLockedUltralight << "04 52 9D 6A 31 C8 80" << 2 << "02"
        << "锁定位"
        << "4";
    QTest::newRow("ISO15693 locked block") << "iso15693.json"
                                           << "E0 07 00 00 1F 3B 9A 02" << 0 << "00"
                                           << "数据块"
                                           << "locked";
}

void WorkbenchCardTest::annotationsAreShown() {
    QFETCH(QString, field);
    QFETCH(QString, uid);
    QFETCH(int, unit);
    QFETCH(QString, label);
    QFETCH(QString, role);
    QFETCH(QString, words);
    // A field given as its text stands in place of the field file.
    const QByteArray text = field.toUtf8();
    const bool given = field.startsWith('{');
    WorkbenchWindow w(given ? "all.json" : text.constData(), given ? text.constData() : nullptr);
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

void WorkbenchCardTest::typeBShowsWhatTheDetectionKnows() {
    WorkbenchWindow w("typeb.json");
    w.click("WorkbenchDetect");
    QVERIFY(w.cards()->rowCount() >= 1);
    w.cards()->setCurrentCell(0, 0);
    w.click("WorkbenchRead");
    QCOMPARE(w.grid()->model()->rowCount(), 0);
    QVERIFY(!w.find<QPlainTextEdit>("WorkbenchCardLines")->toPlainText().isEmpty());
}

void WorkbenchCardTest::readCanBeCancelled() {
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

void WorkbenchCardTest::compareNamesExactlyTheDifferingBlocks() {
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

void WorkbenchCardTest::comparesTheCardReadWithAFile() {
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

void WorkbenchCardTest::saysWhenAnotherCardWasRead() {
    WorkbenchWindow w("ultralight.json");
    w.choose("04 A3 5C 1E 7B 29 80");
    w.click("WorkbenchRead");
    QVERIFY2(!w.status().contains(QStringLiteral("另一张卡")), qPrintable(w.status()));
    // Of two Ultralights the reader reads the one its anticollision picks, whichever was chosen.
    w.cards()->setCurrentCell(w.cards()->currentRow() == 0 ? 1 : 0, 0);
    w.click("WorkbenchRead");
    QVERIFY(w.bench()->shownImage() != nullptr);
    const std::vector<std::uint8_t> chosen = {0x04, 0x52, 0x9D, 0x6A, 0x31, 0xC8, 0x80};
    QCOMPARE(w.status().contains(QStringLiteral("另一张卡")),
             w.bench()->shownImage()->uid != chosen);
}

QTEST_MAIN(WorkbenchCardTest)
#include "workbench_card_test.moc"
