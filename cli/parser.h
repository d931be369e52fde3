#pragma once
// Turns an rfidctl command line, or one line of a batch file, into a Request.

#include <CLI/CLI.hpp>
#include <iosfwd>
#include <string>

#include "cli/request.h"

namespace rfid::cli {

class Parser {
public:
    Parser();
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;

    // Both throw CLI::ParseError for --help and --version as well as for wrong usage.
    Request parse(int argc, const char* const* argv);
    // A batch line: the words after the program name, quoted as in a shell.
    Request parse(std::string line);

    // Shows help or version on `out`, or the error on `err`, and gives the exit status.
    int exit(const CLI::ParseError& error, std::ostream& out, std::ostream& err);

    // The command line as parsed, for commands that read their own options from it.
    const CLI::App& app() const { return app_; }

private:
    Request parsed();

    CLI::App app_;
    GlobalOptions options_;
    Pass chosen_;
};

}  // namespace rfid::cli
