// The program's options, including --sim with and without a field file.

#include "app/command_line.h"

#include <QTest>

class CommandLineTest : public QObject {
    Q_OBJECT
private slots:
    void options_data();
    void options();
    void serialPorts();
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
}

void CommandLineTest::options() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, simulator);
    QFETCH(QString, field);
    QFETCH(QString, library);
    QFETCH(bool, expert);
    const CommandLine parsed = parseCommandLine(arguments);
    QCOMPARE(parsed.simulator, simulator);
    QCOMPARE(parsed.fieldFile.value_or(QString()), field);
    QCOMPARE(parsed.fieldFile.has_value(), !field.isEmpty());
    QCOMPARE(parsed.library.value_or(QString()), library);
    QCOMPARE(parsed.expert, expert);
}

void CommandLineTest::serialPorts() {
    QCOMPARE(parseCommandLine({"rfid"}).serialPorts, QStringList());
    QCOMPARE(parseCommandLine({"rfid", "--serial-port", "/dev/pts/3", "--serial-port=/dev/pts/4"})
                 .serialPorts,
             (QStringList{"/dev/pts/3", "/dev/pts/4"}));
}

QTEST_MAIN(CommandLineTest)
#include "command_line_test.moc"
