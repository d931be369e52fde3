// Timing program for the log view: appends report lines the way a continuous loop does, with
// event processing after every report, and prints total time, how the cost of a line grows with
// the log, and memory. Beside it, the same work with one QTextEdit::append per line shows what
// batching saves. Each part runs in a process of its own so that its memory figures are its own.
//
// Run: QT_QPA_PLATFORM=offscreen bench_log_view [--lines N] [--naive-lines N]

#include <unistd.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/log_view/log_view.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kLinesPerReport = 3;
// The naive view runs on fewer lines when its run would take clearly longer than a minute.
constexpr double kNaiveBudgetSeconds = 90.0;
constexpr long kNaivePilotLines = 10000;

struct Memory {
    long rssKb = 0;
    long hwmKb = 0;
};

Memory memoryNow() {
    Memory memory;
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            status >> memory.rssKb;
        } else if (key == "VmHWM:") {
            status >> memory.hwmKb;
        }
    }
    return memory;
}

void printMemory(const char* when, const Memory& memory) {
    std::printf("  memory %-8s VmRSS %7.1f MB   VmHWM %7.1f MB\n", when, memory.rssKb / 1024.0,
                memory.hwmKb / 1024.0);
}

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Line i of the stream: a report is a result line, a data line, and a last line ending in CR LF.
std::string reportLine(long i) {
    switch (i % kLinesPerReport) {
        case 0:
            return "03:04:05 PM  读取输出格式成功   ";
        case 1:
            return "03:04:05 PM  卡号: " + std::to_string(1000000000L + i) + "  AA 00 06 00 81";
        default:
            return "03:04:05 PM  格式: 0F  分号: 无  问号: 无\r\n";
    }
}

struct Growth {
    double totalSeconds = 0;
    double firstMicros = 0;  // per line over the first 10%
    double lastMicros = 0;   // per line over the last 10%
};

// Feeds `lines` lines to `append`, processing events after every report, then `finish`.
Growth feed(long lines, const std::function<void(const std::string&)>& append,
            const std::function<void()>& finish) {
    const long tenth = std::max(1L, lines / 10);
    const Clock::time_point start = Clock::now();
    Clock::time_point firstTenthEnd = start;
    Clock::time_point lastTenthStart = start;
    for (long i = 0; i < lines; ++i) {
        if (i == lines - tenth) {
            lastTenthStart = Clock::now();
        }
        append(reportLine(i));
        if (i % kLinesPerReport == kLinesPerReport - 1) {
            QCoreApplication::processEvents();
        }
        if (i == tenth - 1) {
            firstTenthEnd = Clock::now();
        }
        if ((i + 1) % tenth == 0) {
            std::printf("  ... %ld lines, %.1f s\n", i + 1, seconds(Clock::now() - start));
            std::fflush(stdout);
        }
    }
    finish();
    QCoreApplication::processEvents();
    const Clock::time_point end = Clock::now();
    return {seconds(end - start), seconds(firstTenthEnd - start) * 1e6 / tenth,
            seconds(end - lastTenthStart) * 1e6 / tenth};
}

void printGrowth(long lines, const Growth& growth) {
    std::printf("  total            %8.2f s   (%.0f lines/s)\n", growth.totalSeconds,
                lines / growth.totalSeconds);
    std::printf("  per line, first 10%%  %7.2f us\n", growth.firstMicros);
    std::printf("  per line, last 10%%   %7.2f us   (x%.2f of the first 10%%)\n", growth.lastMicros,
                growth.lastMicros / growth.firstMicros);
}

// The loop's own share: the same lines built and the same events processed, with no view. What
// the view adds is the difference.
double eventsAlone(long lines) {
    std::size_t sink = 0;
    const Growth growth = feed(
        lines, [&](const std::string& line) { sink += line.size(); }, [] {});
    std::printf("No view: the same lines and event processing cost %.2f s (%zu bytes)\n",
                growth.totalSeconds, sink);
    return growth.totalSeconds;
}

// Paragraph ends in a saved RTF file, read a block at a time: one for every line of the log.
long paragraphsIn(const QString& path) {
    std::ifstream file(path.toStdString(), std::ios::binary);
    const std::string end = "\\par\r\n";
    std::string block(1 << 20, '\0');
    std::string carried;
    long count = 0;
    while (file.read(block.data(), static_cast<std::streamsize>(block.size())) ||
           file.gcount() > 0) {
        std::string text = carried + block.substr(0, static_cast<std::size_t>(file.gcount()));
        for (std::size_t at = text.find(end); at != std::string::npos;
             at = text.find(end, at + end.size())) {
            ++count;
        }
        carried = text.substr(text.size() - std::min(text.size(), end.size() - 1));
    }
    return count;
}

// A plain streamed writer of the same document, as one would write it first: the lines read
// from a file of lines, each escaped a character at a time into a string that goes to a stdio
// stream, then made durable as the save makes its file; no view, store or saving machinery.
// Takes valid UTF-8, as the view's lines are.
struct PlainSave {
    double seconds = 0;
    double syncSeconds = 0;
};

PlainSave plainRtfSave(const std::string& linesPath, const std::string& path) {
    const Clock::time_point start = Clock::now();
    std::FILE* input = std::fopen(linesPath.c_str(), "rb");
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (input == nullptr || file == nullptr) {
        return {};
    }
    std::fputs(
        "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 SimSun;}}"
        "\\uc1\\pard\r\n",
        file);
    std::string out;
    const auto escape = [&out](std::uint32_t unit) {
        out += "\\u";
        out += std::to_string(static_cast<std::int16_t>(unit));
        out += '?';
    };
    char* read = nullptr;
    std::size_t readSize = 0;
    for (ssize_t length = 0; (length = getline(&read, &readSize, input)) > 0;) {
        const std::string_view line(read, static_cast<std::size_t>(length) - 1);
        out.clear();
        for (std::size_t at = 0; at < line.size();) {
            const auto lead = static_cast<unsigned char>(line[at]);
            if (lead < 0x80) {
                ++at;
                if (lead == '\\' || lead == '{' || lead == '}') {
                    out += '\\';
                    out += static_cast<char>(lead);
                } else if (lead == '\t') {
                    out += "\\tab ";
                } else if (lead < 0x20 || lead == 0x7F) {
                    escape(lead);
                } else {
                    out += static_cast<char>(lead);
                }
                continue;
            }
            const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
            std::uint32_t c = lead & (0x7F >> length);
            for (int i = 1; i < length; ++i) {
                c = (c << 6) | (static_cast<unsigned char>(line[at + i]) & 0x3F);
            }
            at += static_cast<std::size_t>(length);
            if (c < 0x10000) {
                escape(c);
            } else {
                escape(0xD800 + ((c - 0x10000) >> 10));
                escape(0xDC00 + ((c - 0x10000) & 0x3FF));
            }
        }
        out += "\\par\r\n";
        std::fwrite(out.data(), 1, out.size(), file);
    }
    std::free(read);
    std::fclose(input);
    std::fputc('}', file);
    std::fflush(file);
    const Clock::time_point syncStart = Clock::now();
    fdatasync(fileno(file));
    const Clock::time_point syncEnd = Clock::now();
    std::fclose(file);
    return {seconds(Clock::now() - start), seconds(syncEnd - syncStart)};
}

bool sameBytes(const QString& onePath, const QString& otherPath) {
    QFile one(onePath);
    QFile other(otherPath);
    if (!one.open(QIODevice::ReadOnly) || !other.open(QIODevice::ReadOnly) ||
        one.size() != other.size()) {
        return false;
    }
    while (!one.atEnd()) {
        if (one.read(1 << 20) != other.read(1 << 20)) {
            return false;
        }
    }
    return true;
}

int runLogView(long lines) {
    const double withoutView = eventsAlone(lines);
    const Memory before = memoryNow();
    // As the window does: the text in a file of its own beside the journal.
    QTemporaryDir textFolder;
    LogView view;
    view.keepTextIn(textFolder.path());
    view.resize(800, 600);
    view.show();
    QCoreApplication::processEvents();
    std::printf("LogView, batched: %ld report lines, events processed after every report\n", lines);
    const Growth growth = feed(
        lines, [&](const std::string& line) { view.appendLine(line); }, [&] { view.flush(); });
    printGrowth(lines, growth);
    std::printf("  the view's share %8.2f s   (total less the run with no view)\n",
                growth.totalSeconds - withoutView);
    std::printf("  lines shown      %zu\n", view.lineCount());

    // Editing as the operator does, in the full log: a key at the end, keys in the middle, undo.
    Clock::time_point start = Clock::now();
    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(&view, "x");
    QCoreApplication::processEvents();
    std::printf("  type at the end  %8.2f ms\n", seconds(Clock::now() - start) * 1e3);
    start = Clock::now();
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum() / 2);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(20, 5));
    QTest::keyClicks(&view, "y");
    QCoreApplication::processEvents();
    std::printf("  type in middle   %8.2f ms\n", seconds(Clock::now() - start) * 1e3);
    start = Clock::now();
    view.N15Click();
    view.N15Click();
    QCoreApplication::processEvents();
    std::printf("  undo both        %8.2f ms\n", seconds(Clock::now() - start) * 1e3);

    QTemporaryDir dir;
    const QString path = dir.filePath("log.txt");
    QString error;
    const Memory beforeSave = memoryNow();
    start = Clock::now();
    const bool saved = view.saveRtf(path, &error);
    const double saveSeconds = seconds(Clock::now() - start);
    // The peak of the save itself shows only when it passes the peak of the appending.
    const Memory afterSave = memoryNow();
    std::printf("  save as RTF      %8.2f s   (%s, %.1f MB, %ld paragraphs for %zu lines)\n",
                saveSeconds, saved ? "ok" : qPrintable(error), QFileInfo(path).size() / 1048576.0,
                paragraphsIn(path), view.lineCount());
    {
        const QString linesPath = dir.filePath("lines.txt");
        QFile shown(linesPath);
        if (shown.open(QIODevice::WriteOnly)) {
            for (std::size_t i = 0; i < view.lineCount(); ++i) {
                shown.write(view.lineText(i).toUtf8());
                shown.write("\n", 1);
            }
            shown.close();
        }
        const QString plainPath = dir.filePath("plain.rtf");
        const PlainSave plain = plainRtfSave(linesPath.toStdString(), plainPath.toStdString());
        std::printf(
            "  plain RTF writer %8.2f s   (fdatasync %.2f s of it; the save takes x%.2f; "
            "%s bytes)\n",
            plain.seconds, plain.syncSeconds, saveSeconds / plain.seconds,
            sameBytes(plainPath, path) ? "the same" : "NOT the same");
        QFile::remove(plainPath);
        QFile::remove(linesPath);
    }
    std::printf("  save peak        %8.1f MB above the resident size%s\n",
                std::max(0L, afterSave.hwmKb - beforeSave.rssKb) / 1024.0,
                afterSave.hwmKb > beforeSave.hwmKb ? "" : " (at most; below the earlier peak)");
    std::printf("  bytes per line   %8.1f resident\n",
                (beforeSave.rssKb - before.rssKb) * 1024.0 / static_cast<double>(lines));
    start = Clock::now();
    view.MenuItem1Click();
    QCoreApplication::processEvents();
    std::printf("  clear            %8.2f s\n", seconds(Clock::now() - start));
    start = Clock::now();
    view.N15Click();
    QCoreApplication::processEvents();
    std::printf("  undo the clear   %8.2f s   (%zu lines back)\n", seconds(Clock::now() - start),
                view.lineCount());
    printMemory("before", before);
    printMemory("after", memoryNow());
    return saved ? 0 : 1;
}

Growth naiveRun(long lines) {
    QTextEdit view;
    view.resize(800, 600);
    view.show();
    QCoreApplication::processEvents();
    return feed(
        lines, [&](const std::string& line) { view.append(QString::fromStdString(line)); }, [] {});
}

int runNaive(long lines, long forcedLines) {
    long used = lines;
    const char* why = "set by --naive-lines";
    if (forcedLines > 0) {
        used = forcedLines;
    } else {
        std::printf("naive QTextEdit, pilot of %ld lines to size the run:\n", kNaivePilotLines);
        const Growth pilot = naiveRun(kNaivePilotLines);
        // The cost of a line may grow with the log, so this estimate is a lower bound.
        const auto estimate = [&](long n) { return pilot.totalSeconds / kNaivePilotLines * n; };
        std::printf("  pilot: %.2f us per line; %ld lines would take at least %.0f s\n",
                    pilot.totalSeconds * 1e6 / kNaivePilotLines, lines, estimate(lines));
        for (long fewer : {100000L, kNaivePilotLines}) {
            if (estimate(used) > kNaiveBudgetSeconds && fewer < used) {
                used = fewer;
            }
        }
        why = "the full run would take far longer than a minute";
    }
    const Memory before = memoryNow();
    std::printf("naive QTextEdit, one append per line: %ld report lines", used);
    if (used != lines) {
        std::printf(" -- NOT %ld: %s", lines, why);
    }
    std::printf(", events processed after every report\n");
    const Growth growth = naiveRun(used);
    printGrowth(used, growth);
    printMemory("before", before);
    printMemory("after", memoryNow());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Times the log view against a naive QTextEdit.");
    parser.addHelpOption();
    const QCommandLineOption linesOption("lines", "Report lines to append.", "N", "1000000");
    const QCommandLineOption naiveOption(
        "naive-lines", "Lines for the naive view (default: as many as fit in a minute).", "N", "0");
    const QCommandLineOption partOption("part", "Run one part only: logview or naive.", "part");
    parser.addOptions({linesOption, naiveOption, partOption});
    parser.process(app);

    bool linesOk = false;
    bool naiveOk = false;
    const long lines = parser.value(linesOption).toLong(&linesOk);
    const long naiveLines = parser.value(naiveOption).toLong(&naiveOk);
    if (!linesOk || lines < 1 || !naiveOk || naiveLines < 0) {
        std::fprintf(stderr, "--lines must be a positive number and --naive-lines not negative\n");
        return 2;
    }
    const QString part = parser.value(partOption);
    if (part == "logview") {
        return runLogView(lines);
    }
    if (part == "naive") {
        return runNaive(lines, naiveLines);
    }
    if (!part.isEmpty()) {
        std::fprintf(stderr, "--part must be logview or naive\n");
        return 2;
    }

    int status = 0;
    for (const char* each : {"logview", "naive"}) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {"--lines", QString::number(lines), "--naive-lines",
                     QString::number(naiveLines), "--part", each});
        if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit ||
            child.exitCode() != 0) {
            std::fprintf(stderr, "the %s part failed\n", each);
            status = 1;
        }
        std::fflush(stdout);
    }
    return status;
}
