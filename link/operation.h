#pragma once
// One command operation of a page, as a value: what to send, how long to wait, and how the
// reply becomes log lines. Builders make these; the session runs them.

#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rfid {

// The lines after a status-00 reply, from the reply (compact upper-case hex) and the time stamp.
// The last line ends in CR LF.
using SuccessLines =
    std::function<std::vector<std::string>(std::string_view reply, std::string_view stamp)>;

// Every line of the report after the wait, for the few operations whose report departs from the
// common one; `reply` is empty when nothing arrived.
using WholeReport =
    std::function<std::vector<std::string>(std::string_view reply, std::string_view stamp)>;

// One field of a successful reply by name, as the report shows it (hex text as in the log
// line), for scripts: one text, or a list where the report shows a list (an inventory's UIDs).
struct ReplyField {
    std::string name;
    std::variant<std::string, std::vector<std::string>> value;
};

using ReplyFields = std::function<std::vector<ReplyField>(std::string_view reply)>;

struct Operation {
    std::string command;      // command byte and data as hex text, separators allowed
    int waitMs = 300;         // Delay after sending
    std::string successText;  // "…成功   "
    std::string failureText;  // "…失败   "
    // Empty: the one line successText + stamp + CR LF.
    SuccessLines successLines;
    // Set: replaces the common report (no reply, success, failure and damaged lines) entirely.
    WholeReport wholeReport;
    // The fields of a status-00 reply by name; empty for operations whose report shows none.
    ReplyFields fields;
    // False for operations that only send: no clearing of the reply, no wait, no report.
    bool reported = true;
};

// A card command's operation, whose success is reported by its lines alone.
inline Operation cardOperation(std::string command, int waitMs, std::string_view failure,
                               SuccessLines lines, ReplyFields fields = {}) {
    Operation op;
    op.command = std::move(command);
    op.waitMs = waitMs;
    op.failureText = failure;
    op.successLines = std::move(lines);
    op.fields = std::move(fields);
    return op;
}

}  // namespace rfid
