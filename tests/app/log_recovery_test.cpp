// A log that a killed program left in its journal comes back whole at the next start: the
// operator is asked, and saving writes every line as the log's RTF; discarding removes it;
// answering no twice keeps it for the next start. Several journals are asked about once, all
// together; every save shows its progress and a cancelled one leaves nothing behind. A journal
// whose program still runs is left alone. A disk that fills up during a run stops the journal
// with a bounded backlog, says so once, and the journal resumes when space returns.

#include "app/journal/log_recovery.h"

#include <sys/mount.h>
#include <sys/stat.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <string>

#include "app/journal/journal_status.h"
#include "app/journal/log_journal.h"
#include "app/journal/recovery_question.h"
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

// A journal as a crash leaves it in `folder`, last written at `when`.
QString leaveJournal(const QString& folder, const QString& stamp,
                     const std::vector<std::string>& lines, const QDateTime& when) {
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(QStringLiteral("log-%1.journal").arg(stamp));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return {};
    }
    for (const std::string& line : lines) {
        file.write(line.data(), static_cast<qint64>(line.size()));
        file.write("\n", 1);
    }
    // Written out first: the close would otherwise write it, and date it now.
    if (!file.flush() || !file.setFileTime(when, QFileDevice::FileModificationTime)) {
        return {};
    }
    return path;
}

std::string numberedLine(long number) {
    return "03:04:05 PM  读卡 " + std::to_string(number) + std::string(40, '.');
}

std::vector<std::string> numberedLines(long first, long count) {
    std::vector<std::string> lines;
    for (long i = first; i < first + count; ++i) {
        lines.push_back(numberedLine(i));
    }
    return lines;
}

const QDateTime kLastWritten(QDate(2026, 12, 15), QTime(14, 3, 59));

// What the question about several journals showed.
struct SeenQuestion {
    bool asked = false;
    QString text;
    QStringList buttons;
};

// Answers the question about several journals when it shows, as the operator would: clicks the
// button named `button`, or, when that is empty, presses Escape.
void answerWhenAsked(QObject* owner, const QString& button, SeenQuestion* seen) {
    auto* timer = new QTimer(owner);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, button, seen] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || modal->objectName() != QLatin1String("RecoveryQuestion")) {
            return;
        }
        timer->stop();
        timer->deleteLater();
        seen->asked = true;
        if (const auto* text = modal->findChild<QLabel*>(QStringLiteral("RecoveryText"))) {
            seen->text = text->text();
        }
        for (const char* name : {"SaveAll", "DiscardAll", "OneByOne"}) {
            if (const auto* shown = modal->findChild<QPushButton*>(QLatin1String(name))) {
                seen->buttons << shown->text();
            }
        }
        auto* chosen = modal->findChild<QPushButton*>(button);
        if (button.isEmpty() || chosen == nullptr) {
            QTest::keyClick(modal, Qt::Key_Escape);
        } else {
            chosen->click();
        }
    });
    timer->start(5);
}

// Presses the cancel button of the progress dialog `name` as soon as it exists: the save's
// ("RecoveryProgress") or the counting's ("RecoveryCounting").
void cancelProgress(QObject* owner, const QString& name, bool* cancelled) {
    auto* timer = new QTimer(owner);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, name, cancelled] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* progress = qobject_cast<QProgressDialog*>(widget);
            if (progress != nullptr && progress->objectName() == name) {
                timer->stop();
                timer->deleteLater();
                progress->cancel();
                *cancelled = true;
                return;
            }
        }
    });
    timer->start(0);
}

// A file system of 2 MiB the test mounts (it needs root), half of it taken by a file whose
// removal gives the room back.
class SmallDisk {
public:
    SmallDisk() {
        const QString mountPoint = dir_.filePath(QStringLiteral("disk"));
        QDir().mkpath(mountPoint);
        target_ = QFile::encodeName(mountPoint);
        mounted_ = ::mount("rfid-test", target_.constData(), "tmpfs", 0, "size=2m") == 0;
        if (mounted_) {
            QFile filler(fillerPath());
            const QByteArray room(1 << 20, 'x');
            mounted_ = filler.open(QIODevice::WriteOnly) && filler.write(room) == room.size();
        }
    }
    ~SmallDisk() {
        if (!target_.isEmpty()) {
            ::umount(target_.constData());
        }
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    QString folder() const { return dir_.filePath(QStringLiteral("disk")); }
    QString journalFolder() const { return dir_.filePath(QStringLiteral("disk/journal")); }
    bool giveRoomBack() { return QFile::remove(fillerPath()); }

private:
    QString fillerPath() const { return dir_.filePath(QStringLiteral("disk/filler")); }
    QTemporaryDir dir_;
    QByteArray target_;
    bool mounted_ = false;
};

// Lines numbered on from 0, a batch at a time, as the log view hands them to its journal.
class Batches {
public:
    std::string next(long lines) {
        std::string text;
        for (long i = 0; i < lines; ++i) {
            text += numberedLine(next_++);
            text += '\n';
        }
        return text;
    }
    long given() const { return next_; }

private:
    long next_ = 0;
};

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
        QVERIFY2(dialogs.questions.front().contains(QStringLiteral("（33,333 行，最后写入于 ")),
                 qPrintable(dialogs.questions.front()));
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
        const bool saved = saveJournalAsRtf(journal, dir.filePath("recovered.rtf"), &saveError) ==
                           SaveResult::Saved;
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

    void severalJournalsAreAskedAboutOnce_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QList<bool>>("confirmations");
        QTest::addColumn<QList<bool>>("kept");
        QTest::newRow("保存全部") << "SaveAll" << QList<bool>{} << QList<bool>{false, false, false};
        QTest::newRow("丢弃全部") << "DiscardAll" << QList<bool>{}
                                  << QList<bool>{false, false, false};
        // The first saved, the second discarded, the third kept: two questions a journal.
        QTest::newRow("逐个处理") << "OneByOne" << QList<bool>{true, false, true, false, false}
                                  << QList<bool>{false, false, true};
        QTest::newRow("closed: all kept") << "" << QList<bool>{} << QList<bool>{true, true, true};
    }
    void severalJournalsAreAskedAboutOnce() {
        QFETCH(QString, button);
        QFETCH(QList<bool>, confirmations);
        QFETCH(QList<bool>, kept);
        QTemporaryDir dir;
        const QString folder = dir.filePath("journal");
        const std::vector<std::vector<std::string>> contents = {
            numberedLines(0, 1500), numberedLines(2000, 20), numberedLines(3000, 3)};
        QStringList journals;
        for (std::size_t i = 0; i < contents.size(); ++i) {
            journals << leaveJournal(folder, QStringLiteral("2026121%1-140300-10%1").arg(i + 5),
                                     contents[i], kLastWritten.addDays(static_cast<int>(i)));
        }
        const QString saved = dir.filePath("saved");
        QVERIFY(QDir().mkpath(saved));

        apptest::ScriptedDialogs dialogs;
        apptest::RecordingErrors errors;
        dialogs.confirmations.assign(confirmations.begin(), confirmations.end());
        dialogs.answers = {button == "SaveAll" ? saved : QDir(saved).filePath("first.txt")};
        SeenQuestion seen;
        answerWhenAsked(this, button, &seen);
        offerRecovery(nullptr, dialogs, errors, folder);

        QVERIFY(seen.asked);
        QCOMPARE(seen.buttons, (QStringList{"保存全部", "丢弃全部", "逐个处理"}));
        QVERIFY2(seen.text.contains(QStringLiteral("3 份未保存的日志，共 1,523 行")),
                 qPrintable(seen.text));
        QVERIFY2(seen.text.contains(QStringLiteral("最后写入于 2026-12-15 14:03，1,500 行")),
                 qPrintable(seen.text));
        QVERIFY(errors.messages.isEmpty());
        for (int i = 0; i < journals.size(); ++i) {
            QCOMPARE(QFile::exists(journals[i]), kept[i]);
        }
        const QStringList documents = QDir(saved).entryList(QDir::Files, QDir::Name);
        if (button == "SaveAll") {
            QCOMPARE(dialogs.folderTitles.size(), 1);
            QVERIFY(dialogs.questions.isEmpty());
            QCOMPARE(documents.size(), 3);
            for (int i = 0; i < documents.size(); ++i) {
                QCOMPARE(documents[i], QFileInfo(journals[i]).completeBaseName() + ".rtf");
                QVERIFY(rtfLines(QDir(saved).filePath(documents[i])) == contents[i]);
            }
        } else if (button == "OneByOne") {
            QCOMPARE(dialogs.questions.size(), 5);
            QVERIFY(dialogs.questions[0].contains(QStringLiteral("（1,500 行，")));
            QCOMPARE(documents, QStringList{"first.txt"});
            QVERIFY(rtfLines(QDir(saved).filePath("first.txt")) == contents[0]);
        } else {
            QVERIFY(dialogs.questions.isEmpty());
            QVERIFY(documents.isEmpty());
        }
    }

    // A journal of one huge line: the save shows its progress; cancelling it leaves no
    // document (nor a part of one) and keeps the journal, for one journal and for all of them.
    void aCancelledSaveLeavesNothingAndKeepsTheJournal_data() {
        QTest::addColumn<int>("journals");
        QTest::newRow("one journal, its own save dialog") << 1;
        QTest::newRow("保存全部") << 2;
    }
    void aCancelledSaveLeavesNothingAndKeepsTheJournal() {
        QFETCH(int, journals);
        QTemporaryDir dir;
        const QString folder = dir.filePath("journal");
        std::vector<std::string> lines = numberedLines(0, 10);
        lines.insert(lines.begin() + 5, std::string(std::size_t{3} << 20, 'x'));
        QStringList left;
        for (int i = 0; i < journals; ++i) {
            left << leaveJournal(folder, QStringLiteral("20261215-14030%1-100").arg(i), lines,
                                 kLastWritten);
        }
        const QString saved = dir.filePath("saved");
        QVERIFY(QDir().mkpath(saved));

        apptest::ScriptedDialogs dialogs;
        apptest::RecordingErrors errors;
        SeenQuestion seen;
        if (journals == 1) {
            dialogs.confirmations = {true};
            dialogs.answers = {QDir(saved).filePath("recovered.txt")};
        } else {
            dialogs.answers = {saved};
            answerWhenAsked(this, "SaveAll", &seen);
        }
        bool cancelled = false;
        cancelProgress(this, "RecoveryProgress", &cancelled);
        offerRecovery(nullptr, dialogs, errors, folder);

        QVERIFY(cancelled);
        QCOMPARE(seen.asked, journals > 1);
        QVERIFY(errors.messages.isEmpty());
        QCOMPARE(QDir(saved).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{});
        for (const QString& journal : left) {
            QVERIFY(QFile::exists(journal));
        }
        QCOMPARE(LogJournal::orphans(folder), left);
    }

    // Counting the lines of a huge journal can be cancelled: the question gives its size instead.
    void cancellingTheCountingAsksWithTheSize() {
        QTemporaryDir dir;
        const QString folder = dir.filePath("journal");
        const QString journal = leaveJournal(
            folder, "20261215-140300-100", {std::string(std::size_t{3} << 20, 'x')}, kLastWritten);
        apptest::ScriptedDialogs dialogs;
        apptest::RecordingErrors errors;
        bool cancelled = false;
        cancelProgress(this, "RecoveryCounting", &cancelled);
        offerRecovery(nullptr, dialogs, errors, folder);
        QVERIFY(cancelled);
        QCOMPARE(dialogs.questions.size(), 2);
        QVERIFY2(dialogs.questions[0].contains(
                     QStringLiteral("（3,145,729 字节，行数未数，最后写入于 2026-12-15 14:03）")),
                 qPrintable(dialogs.questions[0]));
        QVERIFY(QFile::exists(journal));
    }

    // Saving them all to a disk with room for only some: what was saved goes, what failed stays
    // with no part of its document left behind, and one message tells every failure.
    void savingAllToAFullDiskTellsOnceAndKeepsWhatFailed() {
        SmallDisk disk;
        if (!disk.mounted()) {
            QSKIP("cannot mount a tmpfs here (the test needs root)");
        }
        QTemporaryDir dir;
        const QString folder = dir.filePath("journal");
        const QStringList journals = {
            leaveJournal(folder, "20261215-140300-100", numberedLines(0, 3), kLastWritten),
            leaveJournal(folder, "20261215-140300-101", numberedLines(0, 20000), kLastWritten),
            leaveJournal(folder, "20261215-140300-102", numberedLines(0, 20000), kLastWritten)};
        apptest::ScriptedDialogs dialogs;
        apptest::RecordingErrors errors;
        dialogs.answers = {disk.folder()};
        SeenQuestion seen;
        answerWhenAsked(this, "SaveAll", &seen);
        offerRecovery(nullptr, dialogs, errors, folder);

        QCOMPARE(errors.messages.size(), 1);
        const QString& message = errors.messages.front();
        QVERIFY2(message.startsWith(QStringLiteral("2 份日志未能保存，留到下次启动时再问：")),
                 qPrintable(message));
        QCOMPARE(message.count(qt_error_string(ENOSPC)), 2);
        QVERIFY(!QFile::exists(journals[0]));
        QVERIFY(QFile::exists(journals[1]));
        QVERIFY(QFile::exists(journals[2]));
        QCOMPARE(QDir(disk.folder()).entryList({"*.rtf*"}, QDir::Files | QDir::Hidden),
                 QStringList{QFileInfo(journals[0]).completeBaseName() + ".rtf"});
    }

    // The questions read alike whatever the system's locale: the date as "2026-12-15 14:03",
    // numbers grouped by threes with commas.
    void theQuestionsGiveDatesAndGroupedNumbers() {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const LeftJournal counted{"a", kLastWritten, 120000000, 5539278};
        const LeftJournal uncounted{"b", kLastWritten.addDays(1), 2147483648, std::nullopt};
        const QString one = oneJournalQuestion(counted);
        const QString notCounted = oneJournalQuestion(uncounted);
        const QString all = allJournalsQuestion(std::vector<LeftJournal>(10, counted));
        const QString mixed = allJournalsQuestion({counted, uncounted});
        QLocale::setDefault(QLocale::system());

        QCOMPARE(one, QStringLiteral("上次运行留下了一份未保存的日志（5,539,278 行，"
                                     "最后写入于 2026-12-15 14:03）。\n现在保存它吗？"));
        QVERIFY2(notCounted.contains(QStringLiteral(
                     "（2,147,483,648 字节，行数未数，最后写入于 2026-12-16 14:03）")),
                 qPrintable(notCounted));
        QVERIFY2(all.contains(QStringLiteral("10 份未保存的日志，共 55,392,780 行：")),
                 qPrintable(all));
        // The list stops short so that the buttons stay on a small screen.
        QCOMPARE(all.count(QStringLiteral("最后写入于")), 8);
        QVERIFY2(all.contains(QStringLiteral("……另有 2 份")), qPrintable(all));
        // A total of what was not all counted would be wrong: none is given.
        QVERIFY2(mixed.contains(QStringLiteral("2 份未保存的日志：")), qPrintable(mixed));

        const std::pair<std::uint64_t, const char*> numbers[] = {
            {0, "0"},
            {999, "999"},
            {1000, "1,000"},
            {123456, "123,456"},
            {18446744073709551615u, "18,446,744,073,709,551,615"}};
        for (const auto& [number, grouped] : numbers) {
            QCOMPARE(groupedNumber(number), QString::fromLatin1(grouped));
        }
    }

    // A disk that fills up during a loop: what waits for it stays within the bound, journaling
    // stops once, said once with the system's reason, and resumes when room returns, with a
    // line where lines are missing. The journal holds whole lines throughout.
    void aFullDiskStopsTheJournalOnceAndItResumes_data() {
        QTest::addColumn<int>("batchesWhileStopped");
        QTest::newRow("room returns at once") << 0;
        QTest::newRow("room returns 30 batches later") << 30;
    }
    void aFullDiskStopsTheJournalOnceAndItResumes() {
        QFETCH(int, batchesWhileStopped);
        SmallDisk disk;
        if (!disk.mounted()) {
            QSKIP("cannot mount a tmpfs here (the test needs root)");
        }
        QString error;
        auto journal = LogJournal::create(disk.journalFolder(), &error);
        QVERIFY2(journal, qPrintable(error));
        std::vector<LogJournal::Change> changes;
        journal->setOnChange(
            [&changes](const LogJournal::Change& change) { changes.push_back(change); });
        Batches batches;
        std::size_t mostWaiting = 0;
        // Some 60 KB a batch at a disk with 1 MB of room, until the journal stops.
        for (int i = 0; i < 400 && changes.empty(); ++i) {
            journal->write(batches.next(1000));
            mostWaiting = std::max(mostWaiting, journal->backlogBytes());
        }
        for (int i = 0; i < batchesWhileStopped; ++i) {
            journal->write(batches.next(1000));
        }
        QCOMPARE(changes.size(), std::size_t{1});
        QVERIFY(!changes[0].writing);
        QCOMPARE(changes[0].reason, qt_error_string(ENOSPC));
        QVERIFY(mostWaiting > 0);
        QVERIFY(mostWaiting <= LogJournal::kBacklogLimit);
        QVERIFY(journal->stopped());
        QCOMPARE(journal->backlogBytes(), std::size_t{0});

        QVERIFY(disk.giveRoomBack());
        const long resumedAt = batches.given();
        QVERIFY(journal->write(batches.next(1000)));
        QVERIFY(journal->write(batches.next(10)));
        QCOMPARE(changes.size(), std::size_t{2});
        QVERIFY(changes[1].writing);
        QVERIFY(!journal->stopped());

        std::vector<std::string> lines;
        QVERIFY(LogJournal::readLines(
            journal->path(), [&lines](std::string_view line) { lines.emplace_back(line); }));
        const std::string gap = journalGapLine(changes[1].linesMissed, changes[1].reason);
        const auto mark = std::find(lines.begin(), lines.end(), gap);
        QVERIFY(mark != lines.end());
        const long before = static_cast<long>(mark - lines.begin());
        QVERIFY(before > 0);
        QVERIFY(std::vector<std::string>(lines.begin(), mark) == numberedLines(0, before));
        QCOMPARE(before + static_cast<long>(changes[1].linesMissed), resumedAt);
        QVERIFY(std::vector<std::string>(mark + 1, lines.end()) ==
                numberedLines(resumedAt, batches.given() - resumedAt));
    }

    // The window's status bar says it, once each way.
    void theStatusBarSaysTheJournalStoppedAndResumed() {
        SmallDisk disk;
        if (!disk.mounted()) {
            QSKIP("cannot mount a tmpfs here (the test needs root)");
        }
        QString error;
        auto journal = LogJournal::create(disk.journalFolder(), &error);
        QVERIFY2(journal, qPrintable(error));
        QStatusBar bar;
        followJournal(&bar, *journal);
        Batches batches;
        for (int i = 0; i < 400 && !journal->stopped(); ++i) {
            journal->write(batches.next(1000));
        }
        QVERIFY(journal->stopped());
        const QList<QLabel*> labels = bar.findChildren<QLabel*>(QStringLiteral("JournalStatus"));
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels[0]->text(), QStringLiteral("日志记录已停止：") + qt_error_string(ENOSPC));
        QVERIFY(labels[0]->toolTip().contains(QDir::toNativeSeparators(journal->path())));

        QVERIFY(disk.giveRoomBack());
        QVERIFY(journal->write(batches.next(10)));
        QCOMPARE(bar.findChildren<QLabel*>(QStringLiteral("JournalStatus")).size(), 1);
        QCOMPARE(labels[0]->text(), QStringLiteral("日志记录已恢复"));
        QVERIFY2(labels[0]->toolTip().contains(QStringLiteral("行未记入日志")),
                 qPrintable(labels[0]->toolTip()));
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
