// A log that a killed program left in its journal comes back whole at the next start: the
// operator is asked, and saving writes every line as the log's RTF; discarding removes it;
// answering no twice keeps it for the next start. A journal whose program still runs is left
// alone.

#include "app/log_recovery.h"

#include <sys/mount.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <string>

#include "app/log_view/log_journal.h"
#include "log_view/rtf_text.h"
#include "tests/app/window_fixture.h"

namespace {

constexpr long kLines = 25000;

// The lines the writer appended, as the view shows them: every third ends in CR LF and leaves
// an empty line after it.
std::vector<std::string> writtenLines(long count = kLines) {
    std::vector<std::string> lines;
    for (long i = 0; i < count; ++i) {
        lines.push_back("03:04:05 PM  读卡 " + std::to_string(i));
        if (i % 3 == 2) {
            lines.emplace_back();
        }
    }
    return lines;
}

// Runs the writer and kills it once it has written.
QString killedWriterJournal(const QString& folder, long lines = kLines) {
    QProcess writer;
    writer.start(QStringLiteral(JOURNAL_WRITER), {folder, QString::number(lines)});
    if (!writer.waitForStarted() || !writer.waitForReadyRead(60000)) {
        return {};
    }
    writer.kill();
    writer.waitForFinished();
    const QStringList journals = QDir(folder).entryList({QStringLiteral("*.journal")}, QDir::Files);
    return journals.size() == 1 ? QDir(folder).filePath(journals.front()) : QString();
}

std::vector<std::string> rtfLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray rtf = file.readAll();
    const std::string_view header =
        R"({\rtf1\ansi\ansicpg936\deff0{\fonttbl{\f0\fnil\fcharset134 SimSun;}})";
    const std::string_view all(rtf.constData(), static_cast<std::size_t>(rtf.size()));
    const auto body =
        rtf_text::bodyLines(all.substr(header.size(), all.size() - header.size() - 1));
    return body.value_or(std::vector<std::string>{});
}

}  // namespace

class LogRecoveryTest : public QObject {
    Q_OBJECT
private slots:
    void killedProgramsJournalIsRecoveredWhole() {
        QTemporaryDir dir;
        const QString folder = dir.filePath("journal");
        const QString journal = killedWriterJournal(folder);
        QVERIFY(!journal.isEmpty());
        QCOMPARE(LogJournal::orphans(folder), QStringList{journal});

        apptest::ScriptedDialogs dialogs;
        apptest::RecordingErrors errors;
        dialogs.confirmations = {true};
        dialogs.answers = {dir.filePath("recovered.txt")};
        offerRecovery(nullptr, dialogs, errors, folder);
        QVERIFY(errors.messages.isEmpty());
        QCOMPARE(dialogs.questions.size(), 1);
        QVERIFY(dialogs.questions.front().contains(QString::number(writtenLines().size())));
        QVERIFY(rtfLines(dir.filePath("recovered.txt")) == writtenLines());
        QVERIFY(!QFile::exists(journal));
        QVERIFY(LogJournal::orphans(folder).isEmpty());
    }

    // A write cut short by the crash leaves a last line without its line break: it is counted
    // and saved like the others.
    void aLastLineWithoutItsLineBreakIsKept() {
        QTemporaryDir dir;
        const QString folder = dir.filePath("journal");
        const QString journal = killedWriterJournal(folder, 30);
        QVERIFY(!journal.isEmpty());
        QFile file(journal);
        QVERIFY(file.open(QIODevice::Append));
        const std::string cut = "03:04:05 PM  写到一半";
        file.write(cut.data(), static_cast<qint64>(cut.size()));
        file.close();

        apptest::ScriptedDialogs dialogs;
        apptest::RecordingErrors errors;
        dialogs.confirmations = {true};
        dialogs.answers = {dir.filePath("recovered.txt")};
        offerRecovery(nullptr, dialogs, errors, folder);
        std::vector<std::string> expected = writtenLines(30);
        expected.push_back(cut);
        QCOMPARE(dialogs.questions.size(), 1);
        QVERIFY2(dialogs.questions.front().contains(QStringLiteral("（%1 行").arg(expected.size())),
                 qPrintable(dialogs.questions.front()));
        QVERIFY(rtfLines(dir.filePath("recovered.txt")) == expected);
    }

    // The journal holds every traced frame, keys included: the user's alone.
    void theJournalIsPrivate() {
        QTemporaryDir dir;
        QString error;
        const mode_t mask = ::umask(022);
        auto journal = LogJournal::create(dir.path(), &error);
        ::umask(mask);
        QVERIFY2(journal, qPrintable(error));
        struct stat status {};
        QCOMPARE(::stat(QFile::encodeName(journal->path()).constData(), &status), 0);
        QCOMPARE(status.st_mode & 0777, mode_t{0600});
    }

    // A cache folder that takes no file: the journal cannot be made, the reason is the real
    // one, and the window says so; the journals an earlier run left there are still offered.
    void aReadOnlyFolderSaysWhyAndStillOffersItsJournals() {
        QTemporaryDir dir;
        const QString mountPoint = dir.filePath("cache");
        QVERIFY(QDir().mkpath(mountPoint));
        const QByteArray target = QFile::encodeName(mountPoint);
        if (::mount("rfid-test", target.constData(), "tmpfs", 0, "size=1m") != 0) {
            QSKIP("cannot mount a tmpfs here (the test needs root)");
        }
        const QString folder = QDir(mountPoint).filePath("journal");
        const QString journal = killedWriterJournal(folder, 30);
        const bool readOnly =
            !journal.isEmpty() && ::mount("rfid-test", target.constData(), "tmpfs",
                                          MS_REMOUNT | MS_RDONLY, "size=1m") == 0;
        QString error;
        const bool created = readOnly && LogJournal::create(folder, &error) != nullptr;
        const QStringList orphans = readOnly ? LogJournal::orphans(folder) : QStringList{};
        QString saveError;
        const bool saved = saveJournalAsRtf(journal, dir.filePath("recovered.rtf"), &saveError);
        ::umount(target.constData());
        QVERIFY(!journal.isEmpty());
        QVERIFY(readOnly);
        QVERIFY(!created);
        QVERIFY2(error.contains(QStringLiteral("Read-only file system")), qPrintable(error));
        QCOMPARE(orphans, QStringList{journal});
        QVERIFY2(saved, qPrintable(saveError));
        QVERIFY(rtfLines(dir.filePath("recovered.rtf")) == writtenLines(30));

        QStatusBar bar;
        showJournalOff(&bar, error);
        auto* shown = bar.findChild<QLabel*>(QStringLiteral("JournalStatus"));
        QVERIFY(shown != nullptr);
        QCOMPARE(shown->text(), QStringLiteral("日志未受崩溃保护"));
        QCOMPARE(shown->toolTip(), error);
    }

    // XDG_CACHE_HOME naming a file: the folder cannot be made, and that is the reason given.
    void aCacheFolderThatIsAFileIsNamedAsSuch() {
        QTemporaryDir dir;
        QFile file(dir.filePath("cache"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QString error;
        QVERIFY(!LogJournal::create(QDir(dir.filePath("cache")).filePath("journal"), &error));
        QVERIFY2(error.contains(QStringLiteral("无法创建文件夹")), qPrintable(error));
    }

    void answersDecideWhatBecomesOfIt_data() {
        QTest::addColumn<QList<bool>>("confirmations");
        QTest::addColumn<bool>("kept");
        QTest::newRow("discarded") << QList<bool>{false, true} << false;
        QTest::newRow("kept for the next start") << QList<bool>{false, false} << true;
        QTest::newRow("save dialog cancelled") << QList<bool>{true} << true;
    }
    void answersDecideWhatBecomesOfIt() {
        QFETCH(QList<bool>, confirmations);
        QFETCH(bool, kept);
        QTemporaryDir dir;
        const QString folder = dir.filePath("journal");
        const QString journal = killedWriterJournal(folder);
        QVERIFY(!journal.isEmpty());
        apptest::ScriptedDialogs dialogs;
        apptest::RecordingErrors errors;
        dialogs.confirmations.assign(confirmations.begin(), confirmations.end());
        offerRecovery(nullptr, dialogs, errors, folder);
        QCOMPARE(QFile::exists(journal), kept);
        QCOMPARE(LogJournal::orphans(folder).size(), kept ? 1 : 0);
    }

    // A program killed before it logged anything left nothing to save: no question is asked.
    void anEmptyJournalGoesWithoutAQuestion() {
        QTemporaryDir dir;
        const QString folder = dir.filePath("journal");
        const QString journal = killedWriterJournal(folder, 0);
        QVERIFY(!journal.isEmpty());
        apptest::ScriptedDialogs dialogs;
        apptest::RecordingErrors errors;
        offerRecovery(nullptr, dialogs, errors, folder);
        QVERIFY(dialogs.questions.isEmpty());
        QVERIFY(errors.messages.isEmpty());
        QVERIFY(!QFile::exists(journal));
        QVERIFY(LogJournal::orphans(folder).isEmpty());
    }

    void aRunningProgramsJournalIsNoOrphanAndGoesAtItsEnd() {
        QTemporaryDir dir;
        QString error;
        QString path;
        {
            auto journal = LogJournal::create(dir.path(), &error);
            QVERIFY2(journal, qPrintable(error));
            path = journal->path();
            QVERIFY(journal->write("a line\n"));
            QVERIFY(LogJournal::orphans(dir.path()).isEmpty());
        }
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_MAIN(LogRecoveryTest)
#include "log_recovery_test.moc"
