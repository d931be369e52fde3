// The program's options, including --sim with and without a field file, file names that are no
// UTF-8, and Qt's own options left to Qt.

#include "app/command_line.h"

#include <QTest>

Q_DECLARE_METATYPE(std::string)

namespace {

std::vector<std::string> bytes(const QStringList& arguments) {
    std::vector<std::string> result;
    for (const QString& each : arguments) {
        result.push_back(each.toStdString());
    }
    return result;
}

}  // namespace

class CommandLineTest : public QObject {
    Q_OBJECT
private slots:
    void options_data();
    void options();
    void serialPorts();
    void fileNamesKeepTheirBytes();
};

void CommandLineTest::options_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("simulator");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("library");
    QTest::addColumn<bool>("expert");
    QTest::newRow("none") << QStringList{"rfid"} << false << ""
                          << "" << false;
    QTest::newRow("sim") << QStringList{"rfid", "--sim"} << true << ""
                         << "" << false;
    QTest::newRow("sim with field")
        << QStringList{"rfid", "--sim=cards/field one.json"} << true << "cards/field one.json"
        << "" << false;
    QTest::newRow("library and expert")
        << QStringList{"rfid", "--library", "/opt/reader.so", "--expert"} << false << ""
        << "/opt/reader.so" << true;
    QTest::newRow("library with equals sign")
        << QStringList{"rfid", "--expert", "--library=/opt/reader.so"} << false << ""
        << "/opt/reader.so" << true;
    // Qt's options and their values are Qt's: none of them is taken for one of ours.
    QTest::newRow("qt platform") << QStringList{"rfid", "-platform", "offscreen", "--sim=f.json"}
                                 << true << "f.json"
                                 << "" << false;
    QTest::newRow("qt options in both forms")
        << QStringList{"rfid",          "--style",  "fusion",    "-stylesheet=a.qss", "-reverse",
                       "-qwindowtitle", "--expert", "--library", "/opt/reader.so"}
        << false << ""
        << "/opt/reader.so" << false;
    QTest::newRow("qt option as the last argument")
        << QStringList{"rfid", "--expert", "-platform"} << false << ""
        << "" << true;
}

void CommandLineTest::options() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, simulator);
    QFETCH(QString, field);
    QFETCH(QString, library);
    QFETCH(bool, expert);
    const CommandLine parsed = parseCommandLine(bytes(arguments));
    QCOMPARE(parsed.simulator, simulator);
    QCOMPARE(parsed.fieldFile.value_or(""), field.toStdString());
    QCOMPARE(parsed.fieldFile.has_value(), !field.isEmpty());
    QCOMPARE(parsed.library.value_or(""), library.toStdString());
    QCOMPARE(parsed.expert, expert);
}

void CommandLineTest::serialPorts() {
    QCOMPARE(parseCommandLine({"rfid"}).serialPorts, QStringList());
    QCOMPARE(parseCommandLine({"rfid", "--serial-port", "/dev/pts/3", "--serial-port=/dev/pts/4"})
                 .serialPorts,
             (QStringList{"/dev/pts/3", "/dev/pts/4"}));
}

void CommandLineTest::fileNamesKeepTheirBytes() {
    // Latin-1 names, as an older system or a copied archive leaves them.
    const std::string field = "/data/caf\xE9.json";
    const std::string library = "/opt/lecteur-\xE9.so";
    const CommandLine parsed = parseCommandLine({"rfid", "--sim=" + field, "--library", library});
    QCOMPARE(parsed.fieldFile.value_or(""), field);
    QCOMPARE(parsed.library.value_or(""), library);
}

QTEST_MAIN(CommandLineTest)
#include "command_line_test.moc"
