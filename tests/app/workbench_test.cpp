// The card workbench's own work, offscreen: the menu opens it; image files of every format
// open, damaged ones are refused with the line and nothing changes; saving asks before a format
// writes unknown bytes as zeros; dropped files open or are compared; the file dialogs start in
// the last folder; key files add keys and found keys save; the grid marks and hides exactly
// what it is told; no name of the workbench is taken twice.

#include "tests/app/workbench_window.h"

using namespace workbenchtest;

class WorkbenchTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void opensFromTheMenu();
    void opensEveryFormat_data();
    void opensEveryFormat();
    void refusesDamagedFiles_data();
    void refusesDamagedFiles();
    void savesInTheFormatOfTheName();
    void droppedFilesOpenOrCompare();
    void dialogsStartInTheLastFolder();
    void keyFilesAddKeysAndFoundKeysSave();
    void gridMarksAndHidesWhatItIsTold();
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
    CardImage partial = knownS50();
    for (int block = 8; block < 12; ++block) {
        std::ranges::fill(partial.unit(block), std::nullopt);
    }
    partial.sectors[2] = {};
    writeFile(file("partial.json"),
              rfid::cards::writeImage(rfid::cards::ImageFormat::Json, partial));
    WorkbenchWindow w("all.json");
    w.click("WorkbenchSave");
    QCOMPARE(w.f.errors.messages.size(), 1);
    QVERIFY(w.f.dialogs.saved.empty());
    w.f.errors.messages.clear();

    // A raw dump cannot say "unknown": the operator is asked, and no leaves the file unwritten.
    w.f.dialogs.answers = {file("partial.json"), file("saved.bin"), file("saved.txt")};
    w.f.dialogs.confirmations = {false};
    w.click("WorkbenchOpen");
    w.click("WorkbenchSave");
    QCOMPARE(w.f.dialogs.questions.size(), 1);
    QVERIFY(!QFile::exists(file("saved.bin")));
    w.click("WorkbenchSave");
    QCOMPARE(w.f.dialogs.questions.size(), 1);
    QCOMPARE(fileText(file("saved.txt")).toStdString(),
             rfid::cards::writeImage(rfid::cards::ImageFormat::Text, partial));
    QVERIFY(w.f.errors.messages.isEmpty());

    // A card without sectors has no sector text: refused, rather than saved as an empty file.
    writeFile(file("tag.eml"),
              rfid::cards::writeImage(rfid::cards::ImageFormat::Eml, knownUltralight()));
    w.f.dialogs.answers = {file("tag.eml"), file("tag.txt")};
    w.click("WorkbenchOpen");
    w.click("WorkbenchSave");
    QCOMPARE(w.f.errors.messages.size(), 1);
    QVERIFY(!QFile::exists(file("tag.txt")));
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
        QCOMPARE(enter.isAccepted(), paths.size() <= 2);
        QDropEvent event(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w.bench(), &event);
    };
    drop({file("drop-a.eml")});
    QVERIFY2(w.f.errors.messages.isEmpty(), qPrintable(w.f.errors.messages.join('\n')));
    QCOMPARE(w.grid()->model()->rowCount(), 64);
    drop({file("drop-a.eml"), file("drop-b.eml")});
    QVERIFY(w.find<QLabel>("WorkbenchCompareLeftName")->text().contains(file("drop-a.eml")));
    QVERIFY(w.find<QLabel>("WorkbenchCompareRightName")->text().contains(file("drop-b.eml")));
    QCOMPARE(gridRow(w.grid("WorkbenchCompareRight"), 1).hex,
             QStringLiteral("01 11 01 01 01 01 01 01 01 01 01 01 01 01 01 01"));
    // Three files are neither an image nor a comparison.
    drop({file("drop-a.eml"), file("drop-b.eml"), file("drop-a.eml")});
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
    WorkbenchWindow w("all.json");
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
    // A key already listed stays where it stands.
    w.click("WorkbenchAddKeys");
    QCOMPARE(list->count(), defaults + 2);
    QCOMPARE(list->item(defaults)->text(), QStringLiteral("12 34 56 78 9A BC"));
    QCOMPARE(list->item(defaults + 1)->text(), QStringLiteral("CB A9 87 65 43 21"));
    w.click("WorkbenchDefaultKeys");
    QCOMPARE(list->count(), defaults);

    // Nothing shown has no keys to save; an image that found some saves them as a key file.
    w.click("WorkbenchSaveKeys");
    QCOMPARE(w.f.errors.messages.size(), 2);
    CardImage image = knownS50();
    image.sectors[2].keyA = rfid::cards::SectorKey{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC};
    std::ranges::copy(*image.sectors[2].keyA, image.unit(11).begin());
    writeFile(file("keys.json"), rfid::cards::writeImage(rfid::cards::ImageFormat::Json, image));
    w.f.dialogs.answers = {file("keys.json"), file("found.keys")};
    w.click("WorkbenchOpen");
    w.click("WorkbenchSaveKeys");
    const rfid::mifare::KeyList saved =
        rfid::mifare::parseKeyFile(fileText(file("found.keys")).toStdString());
    QVERIFY(saved.error.empty());
    QCOMPARE(saved.keys,
             (std::vector<rfid::mifare::MifareKey>{{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
                                                   {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}}));
    QCOMPARE(w.f.errors.messages.size(), 2);
}

void WorkbenchTest::gridMarksAndHidesWhatItIsTold() {
    ImageGridModel model;
    CardImage image = knownS50();
    image.unit(9)[15] = std::nullopt;
    model.show(image, rfid::cards::ImageAnnotations{});
    model.markDifferences({{5, {3}}, {9, {0, 15}}, {64, {0}}, {2, {40}}});
    std::vector<std::pair<int, int>> marked;
    for (int row = 0; row < model.rowCount(); ++row) {
        for (int column = 0; column < model.columnCount(); ++column) {
            if (model.index(row, column).data(Qt::BackgroundRole).isValid()) {
                marked.emplace_back(row, column);
            }
        }
    }
    QCOMPARE(marked, (std::vector<std::pair<int, int>>{{5, 3}, {9, 0}, {9, 15}}));
    QCOMPARE(model.index(9, 15).data().toString(), QStringLiteral("??"));
    QCOMPARE(model.index(9, 14).data().toString(), QStringLiteral("09"));
    // Without annotations a row is named by its number.
    QCOMPARE(model.headerData(9, Qt::Vertical).toString(), QStringLiteral("9"));

    model.showOnly({5, 9, 70});
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.unitAt(1), 9);
    QVERIFY(model.index(1, 0).data(Qt::BackgroundRole).isValid());
    QVERIFY(!model.index(0, 0).data(Qt::BackgroundRole).isValid());
    model.showAll();
    QCOMPARE(model.rowCount(), 64);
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
    // A lookup by name (tests, accessibility, automation) must find one widget of the window;
    // Qt's own parts ("qt_…", a tab bar's scroll buttons) repeat in every scroll area and tab
    // bar, and the red frame of a hex field is found under its field; none is looked up in the
    // window.
    std::map<QString, int> widgets;
    for (const QWidget* widget : w.f.window->findChildren<QWidget*>()) {
        const QString name = widget->objectName();
        if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")) &&
            name != QLatin1String("NotWholeBytesFrame") &&
            name != QLatin1String("ScrollLeftButton") &&
            name != QLatin1String("ScrollRightButton")) {
            ++widgets[name];
        }
    }
    for (const auto& [name, count] : widgets) {
        QVERIFY2(count == 1, qPrintable(name + QStringLiteral(" is named %1 times").arg(count)));
    }
}

QTEST_MAIN(WorkbenchTest)
#include "workbench_test.moc"
