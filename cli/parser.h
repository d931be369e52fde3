#pragma once
// Turns an rfidctl command line, or one line of a batch file, into a Request.
//
// A parser may parse again; building one costs far more than a parse, and a batch checks all its
// lines with one. Each parse starts from fresh global options and no command, but CLI11 assigns
// a command's own variables only for the options given, so the values of options a line leaves
// out may be those of an earlier line: a command's callback checks each value it is given on its
// own, and a Request meant to run comes from a parser of its own.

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
    // A batch line: the words after the program name, quoted as in a shell (see
    // command_words.h).
    Request parse(std::string line);

    // Shows help or version on `out`, or the error on `err`, and gives the exit status.
    int exit(const CLI::ParseError& error, std::ostream& out, std::ostream& err);

    // The command line as parsed, for commands that read their own options from it.
    const CLI::App& app() const { return app_; }

private:
    void startAfresh();
    Request parsed();

    CLI::App app_;
    GlobalOptions options_;
    Pass chosen_;
};

}  // namespace rfid::cli
