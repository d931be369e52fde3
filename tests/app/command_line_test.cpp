// The program's options, including --sim with and without a field file, file names that are no
// UTF-8, and Qt's own options left to Qt; and the program started without a display.

#include "app/command_line.h"

#include <QProcess>
#include <QTest>

Q_DECLARE_METATYPE(std::string)

namespace {

// Gives the arguments as UTF-8 byte strings, the form parseCommandLine takes. Names that are not
// valid UTF-8 cannot pass through here, as a QString would not keep their bytes.
std::vector<std::string> bytes(const QStringList& arguments) {
    std::vector<std::string> result;
    for (const QString& each : arguments) {
        result.push_back(each.toStdString());
    }
    return result;
}

}  // namespace

// Qt Test runs the private slots as tests and calls a slot with the suffix _data first, to supply
// the rows for the test of that name.
class CommandLineTest : public QObject {
    Q_OBJECT
private slots:
    void options_data();
    void options();
    void serialPorts();
    void fileNamesKeepTheirBytes();
    void withoutADisplay_data();
    void withoutADisplay();
};

// An empty field or library in a row means that the option was not given. The values of a row must
// follow the order and types of the columns.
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
    // The blank belongs to the file name: the arguments arrive already split, and must not be
    // split again.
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
    // -qwindowtitle takes the argument after it as its value, so --expert is a window title here
    // and expert stays false. -stylesheet=a.qss brings its value along and -reverse has none, so
    // neither may swallow what follows. --library at the end shows that parsing is back in step.
    QTest::newRow("qt options in both forms")
        << QStringList{"rfid",          "--style",  "fusion",    "-stylesheet=a.qss", "-reverse",
                       "-qwindowtitle", "--expert", "--library", "/opt/reader.so"}
        << false << ""
        << "/opt/reader.so" << false;
    // The value of -platform is missing, so skipping it must not run past the end of the list, and
    // the --expert before it must still count.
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
    // value_or("") makes a missing file and an empty name look alike; this line tells them apart.
    QCOMPARE(parsed.fieldFile.has_value(), !field.isEmpty());
    QCOMPARE(parsed.library.value_or(""), library.toStdString());
    QCOMPARE(parsed.expert, expert);
}

void CommandLineTest::serialPorts() {
    QCOMPARE(parseCommandLine({"rfid"}).serialPorts, QStringList());
    // The option may be repeated and written in both forms; the ports must come out in the order
    // given.
    QCOMPARE(parseCommandLine({"rfid", "--serial-port", "/dev/pts/3", "--serial-port=/dev/pts/4"})
                 .serialPorts,
             (QStringList{"/dev/pts/3", "/dev/pts/4"}));
}

void CommandLineTest::fileNamesKeepTheirBytes() {
    // Latin-1 names, as an older system or a copied archive leaves them.
    const std::string field = "/data/caf\xE9.json";
    // The full stop after \xE9 ends the escape; a hex digit there would be read as part of it. The
    // byte E9 before a full stop is not valid UTF-8, so a parser that went through QString would
    // return a different name. That is also why the arguments are passed directly here and not
    // through bytes().
    const std::string library = "/opt/lecteur-\xE9.so";
    const CommandLine parsed = parseCommandLine({"rfid", "--sim=" + field, "--library", library});
    QCOMPARE(parsed.fieldFile.value_or(""), field);
    QCOMPARE(parsed.library.value_or(""), library);
}

void CommandLineTest::withoutADisplay_data() {
    QTest::addColumn<QString>("display");
    // The null string leaves DISPLAY unset; the other row names a display on which no server is
    // expected to run.
    QTest::newRow("none named") << QString();
    QTest::newRow("one that cannot be reached") << QStringLiteral(":9731");
}

// The program, started where no display is, says so in one line and exits 1, not Qt's abort.
void CommandLineTest::withoutADisplay() {
    QFETCH(QString, display);
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The rest of the environment is kept. These three must go, because the machine running the
    // tests may have a display, or QT_QPA_PLATFORM set to offscreen, and the program would then
    // start normally and not exit.
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        environment.remove(QString::fromLatin1(variable));
    }
    if (!display.isEmpty()) {
        environment.insert(QStringLiteral("DISPLAY"), display);
    }
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(RFID_PATH), {QStringLiteral("--sim")});
    // Also false when the program could not be started at all, so a wrong path fails here and not
    // in the checks below.
    QVERIFY(program.waitForFinished(60000));
    // Comes before the exit code, which means something only after a normal exit; an abort would
    // show as CrashExit.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    const QByteArray said = program.readAllStandardError();
    // Exactly one line, so messages of Qt's own about platform plugins fail the test as well.
    QCOMPARE(said.count('\n'), 1);
    QVERIFY2(said.startsWith("rfid: no display found"), said.constData());
}

// Supplies main(). The .moc file is included below because the Q_OBJECT class is defined in a
// source file and not in a header.
QTEST_MAIN(CommandLineTest)
#include "command_line_test.moc"
