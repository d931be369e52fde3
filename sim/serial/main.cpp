// rfidsim-serial: a reader on a serial line, played on a pseudo-terminal, for trying the
// window's serial port and `rfidctl listen` without a reader, and for their tests.

#include <signal.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "sim/serial/pseudo_terminal.h"
#include "sim/serial/reader_script.h"

namespace {

using rfidsim::serial::PseudoTerminal;
using rfidsim::serial::Step;

// Goes to standard output for --help and to standard error after a usage error. The steps listed
// here are those parseStep accepts, so a change there needs one here.
constexpr const char* kUsage =
    "Usage: rfidsim-serial [--baud RATE] [--every MS] STEP...\n"
    "Plays a reader on a serial line: opens a pseudo-terminal, prints the path of the end to\n"
    "open as its first line, waits until a program opens it, and then takes the steps in\n"
    "order, sending each byte at the pace of RATE baud (default 9600, 10 bits a byte).\n"
    "\n"
    "Steps:\n"
    "  s50:ID, ultralight:ID, typeb:ID, idcard:ID, iso15693:ID\n"
    "                the reader's card-detection message: 00, the card type code (01 to 05)\n"
    "                and the identifier ID in hex, e.g. s50:12345678\n"
    "  hex:BYTES     these bytes, e.g. hex:FFFFFF\n"
    "  burst:N       N bytes 55 in one write, as fast as the line takes them\n"
    "  pause:MS      nothing for MS milliseconds\n"
    "  wait          nothing until a line comes on standard input (or it ends): a test's word\n"
    "                that the program has taken what came before, whatever the machine's load\n"
    "  close         the reader goes away: the line is closed at once\n"
    "\n"
    "With --every MS the steps are taken again and again, MS apart. Otherwise, after the last\n"
    "step it waits until the program closes the port. It ends when the program closes the port.\n"
    "After the path it prints \"opened\", \"done STEP\" after each step, and \"closed\".\n";

// Returns the exit code as well as printing, so main can leave with a single return; 64 is
// EX_USAGE of sysexits.h.
int usageError(const std::string& message) {
    std::fprintf(stderr, "rfidsim-serial: %s\n%s", message.c_str(), kUsage);
    return 64;
}

// The whole text must be the number: "50ms", an empty text and a value too large for int are
// refused. Refusing 0 and below also keeps sendPaced from dividing by a baud rate of zero.
bool readNumber(std::string_view text, int& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value > 0;
}

// False when the line is to be closed: the step says so, or the program has closed its end.
bool take(const PseudoTerminal& line, const Step& step, int baud) {
    switch (step.kind) {
        case Step::Kind::Send:
            return line.sendPaced(step.bytes, baud);
        case Step::Kind::Burst:
            return line.sendBurst(step.bytes);
        case Step::Kind::Pause:
            return line.pause(step.pauseMs);
        case Step::Kind::Wait: {
            // fgets hands over at most 63 characters at a time, so a line of 100 comes in two
            // pieces and the loop goes on until one holds the newline. End of input ends the wait
            // too.
            char word[64];
            while (std::fgets(word, sizeof word, stdin) != nullptr &&
                   std::strchr(word, '\n') == nullptr) {
            }
            // The line is not looked at while waiting: a program that closed meanwhile is noticed
            // by a later step that sends or pauses, or by the pause between rounds.
            return true;
        }
        case Step::Kind::Close:
            return false;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    int baud = 9600;
    int everyMs = 0;
    std::vector<Step> steps;
    // All steps are parsed before the pseudo-terminal is opened, so a mistake in the last one ends
    // the run before a path is printed or a byte sent.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg == "--baud" || arg == "--every") {
            int& value = arg == "--baud" ? baud : everyMs;
            // The test for a last argument comes first, so that argv[i + 1] is an argument and not
            // the null pointer that ends argv.
            if (i + 1 == argc || !readNumber(argv[i + 1], value)) {
                return usageError(std::string(arg) + " needs a whole number above 0");
            }
            ++i;
            continue;
        }
        std::optional<Step> step = rfidsim::serial::parseStep(argv[i]);
        if (!step) {
            return usageError(std::string(arg) + " is not a step");
        }
        steps.push_back(std::move(*step));
    }
    if (steps.empty()) {
        return usageError("no step given");
    }

    // Output goes line by line to whoever reads it, who may stop reading.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    ::signal(SIGPIPE, SIG_IGN);

    std::string error;
    const std::unique_ptr<PseudoTerminal> line = PseudoTerminal::open(&error);
    if (!line) {
        std::fprintf(stderr, "rfidsim-serial: no pseudo-terminal: %s\n", error.c_str());
        return 1;
    }
    // The newline flushes this line, as stdout is line-buffered here. Whoever started the program
    // needs the path to open the port, and the next call waits for just that; a path held back in
    // the buffer would leave both sides waiting.
    std::printf("%s\n", line->path().c_str());
    line->waitForProgram();
    std::printf("opened\n");
    while (true) {
        for (const Step& step : steps) {
            if (!take(*line, step, baud)) {
                // take returns false for a close step and for a program that has gone, and the
                // step's kind tells them apart. The line itself closes when `line` is destroyed on
                // return, just after this message. With --every, a close step therefore ends the
                // run in the first round.
                std::printf(step.kind == Step::Kind::Close ? "done close\n" : "closed\n");
                return 0;
            }
            std::printf("done %s\n", step.text.c_str());
        }
        // Without --every the steps run once, and the line then stays open until the program
        // closes it, so that it can still read what was sent last.
        if (everyMs == 0) {
            break;
        }
        if (!line->pause(everyMs)) {
            std::printf("closed\n");
            return 0;
        }
    }
    line->waitUntilProgramCloses();
    std::printf("closed\n");
    return 0;
}
