#pragma once
// Where rfidctl's log lines go: printed as the log view shows them (the default), left out
// (--quiet: errors only), or gathered into one JSON object a pass (--json). A command whose
// passes print no line at all (mode, raw without --trace) is told on standard error what it
// sent, so that a run is never silent about what it did.

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "link/operation.h"

namespace rfid::cli {

class PassOutput {
public:
    enum class Mode { Lines, Quiet, Json };

    PassOutput(Mode mode, std::ostream& out, std::ostream& err);

    Mode mode() const { return mode_; }
    // A log line exactly as built.
    void line(const std::string& line);
    void exchange(std::string_view sent, std::string_view received);
    // The named fields of a successful reply; a pass that runs several operations keeps those of
    // the last one that had any.
    void fields(const std::vector<ReplyField>& fields);
    // The runner's pass watch: passes nest (a batch's lines run inside the batch's pass); only
    // the innermost are reported.
    void started(const std::string& command);
    void ended(int status);

private:
    struct Pass {
        std::string command;
        std::vector<std::string> lines;
        std::vector<std::pair<std::string, std::string>> exchanges;
        std::vector<ReplyField> fields;
        bool printed = false;  // a log line was printed during it
        bool nested = false;   // another pass ran inside it
    };

    Mode mode_;
    std::ostream& out_;
    std::ostream& err_;
    std::vector<Pass> passes_;
};

}  // namespace rfid::cli
