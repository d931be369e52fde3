#include <CLI/CLI.hpp>
#include <memory>
#include <string>
#include <vector>

#include "cli/batch_lines.h"
#include "cli/commands.h"
#include "cli/exit_status.h"
#include "cli/parser.h"
#include "cli/runner.h"
#include "link/utf8_path.h"
#include "link/utf8_validity.h"

namespace rfid::cli {
namespace {

// The parser's messages repeat words of the line, which may hold any bytes.
CLI::ValidationError lineError(int number, const std::string& message) {
    return CLI::ValidationError("batch",
                                "line " + std::to_string(number) + ": " + printableText(message));
}

// Set while a line of a batch is parsed. A "batch" on such a line is refused once parsed, so its
// file must not be read meanwhile: a file naming itself would recurse until the stack overflows.
thread_local bool parsingBatchLine = false;

struct BatchLineParse {
    BatchLineParse() { parsingBatchLine = true; }
    ~BatchLineParse() { parsingBatchLine = false; }
    BatchLineParse(const BatchLineParse&) = delete;
    BatchLineParse& operator=(const BatchLineParse&) = delete;
};

Request parseLine(Parser& parser, const BatchLine& line) {
    const int number = line.number;  // named in every refusal below
    Request request;
    try {
        const BatchLineParse parsing;
        request = parser.parse(line.text);
    } catch (const CLI::ParseError& error) {
        // --help and --version end parsing like errors, but with status 0.
        throw lineError(number, error.get_exit_code() == 0 ? "--help and --version are no commands"
                                                           : error.what());
    }
    if (request.commandName == "batch") {
        throw lineError(number, "a batch cannot run another batch");
    }
    if (request.commandName == "listen") {
        throw lineError(number, "listen runs until stopped: it cannot be part of a batch");
    }
    if (request.options.simulator || request.options.library) {
        throw lineError(number,
                        "--sim and --library apply to the whole batch: give them before "
                        "\"batch\"");
    }
    return request;
}

// Checks the lines of every batch of this thread: building a parser costs far more than a parse.
Parser& lineChecker() {
    thread_local Parser parser;
    return parser;
}

// Every line is read and checked before the first one runs, so a wrong line sends nothing. The
// lines are kept as text: a request holds far more.
std::vector<BatchLine> readBatch(const std::string& source) {
    std::vector<BatchLine> lines = readBatchLines(source);
    if (lines.empty()) {
        throw CLI::ValidationError("batch", source + " holds no command");
    }
    for (const BatchLine& line : lines) {
        parseLine(lineChecker(), line);
    }
    return lines;
}

}  // namespace

void addBatchCommand(CLI::App& app, Pass& chosen) {
    auto source = std::make_shared<std::string>();
    CLI::App* batch = app.add_subcommand(
        "batch",
        "Run the commands of FILE (\"-\": standard input), one per line, in one session; blank "
        "lines and lines starting with # are skipped. A line may carry --address, --trace, "
        "--repeat and --interval of its own.");
    batch->add_option("FILE", *source, "The batch file, or - for standard input")->required();
    batch->callback([&chosen, source] {
        if (parsingBatchLine) {
            return;
        }
        chosen = [lines = readBatch(*source)](Session& session) -> PassStatus {
            RunStatus status;
            for (const BatchLine& line : lines) {
                if (session.stopping()) {
                    break;
                }
                // Parsed again by a parser of its own, so that nothing an earlier line gave is
                // left in the request that runs.
                Parser parser;
                status.add(runRequest(session, parseLine(parser, line)));
            }
            return status.status();
        };
    });
}

}  // namespace rfid::cli
