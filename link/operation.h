#pragma once
// One command operation of a page, as a value: what to send, how long to wait, and how the
// reply becomes log lines. Builders make these; the session runs them.

#include <functional>
#include <string>
#include <string_view>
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

struct Operation {
    std::string command;      // command byte and data as hex text, separators allowed
    int waitMs = 300;         // Delay after sending
    std::string successText;  // "…成功   "
    std::string failureText;  // "…失败   "
    // Empty: the one line successText + stamp + CR LF.
    SuccessLines successLines;
    // Set: replaces the common report (no reply, success, failure and damaged lines) entirely.
    WholeReport wholeReport;
    // False for operations that only send: no clearing of the reply, no wait, no report.
    bool reported = true;
};

}  // namespace rfid
