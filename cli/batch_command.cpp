#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/parser.h"
#include "cli/runner.h"
#include "link/utf8_path.h"

namespace rfid::cli {
namespace {

CLI::ValidationError lineError(int number, const std::string& message) {
    return CLI::ValidationError("batch", "line " + std::to_string(number) + ": " + message);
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

Request parseLine(const std::string& line, int number) {
    Parser parser;
    Request request;
    try {
        const BatchLineParse parsing;
        request = parser.parse(line);
    } catch (const CLI::ParseError& error) {
        // --help and --version end parsing like errors, but with status 0.
        throw lineError(number, error.get_exit_code() == 0 ? "--help and --version are no commands"
                                                           : error.what());
    }
    if (request.commandName == "batch") {
        throw lineError(number, "a batch cannot run another batch");
    }
    if (request.options.simulator || request.options.library) {
        throw lineError(number,
                        "--sim and --library apply to the whole batch: give them before "
                        "\"batch\"");
    }
    return request;
}

// Every line is read and checked before the first one runs, so a wrong line sends nothing.
std::vector<Request> readBatch(const std::string& source) {
    std::ifstream file;
    std::istream* in = &std::cin;
    if (source != "-") {
        file.open(pathFromUtf8(source));
        if (!file) {
            throw CLI::ValidationError("batch",
                                       "cannot read " + source + ": " + std::strerror(errno));
        }
        in = &file;
    }
    std::vector<Request> requests;
    std::string line;
    for (int number = 1; std::getline(*in, line); ++number) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') {
            continue;
        }
        requests.push_back(parseLine(line, number));
    }
    if (in->bad()) {
        throw CLI::ValidationError("batch", "cannot read " + source);
    }
    if (requests.empty()) {
        throw CLI::ValidationError("batch", source + " holds no command");
    }
    return requests;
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
        chosen = [requests = readBatch(*source)](Session& session) {
            for (const Request& request : requests) {
                if (session.stopping()) {
                    return;
                }
                runRequest(session, request);
            }
        };
    });
}

}  // namespace rfid::cli
