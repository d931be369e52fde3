// A parser parses again and again: a batch checks every line with one.

#include "cli/parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rfid::cli {
namespace {

// What a parse gave, in a form to compare: the command and options, or the error.
std::string outcome(Parser& parser, const std::string& line) {
    try {
        const Request request = parser.parse(line);
        const GlobalOptions& o = request.options;
        return request.commandName + " sim=" + std::to_string(o.simulator) +
               " field=" + o.simField.value_or("-") + " library=" + o.library.value_or("-") +
               " address=" + o.address.value_or("-") + " trace=" + std::to_string(o.trace) +
               " repeat=" + std::to_string(o.repeat) + " interval=" + std::to_string(o.intervalMs) +
               " pass=" + std::to_string(!!request.pass);
    } catch (const CLI::ParseError& error) {
        return "error " + std::to_string(error.get_exit_code()) + ": " + error.what();
    }
}

// Whatever line came before, a line parses as it does with a parser of its own.
TEST(Parser, ALineParsesAsIfTheParserWereNew) {
    const std::vector<std::string> lines = {
        "format get",
        "--sim=field.json --library /x.so --address 07 --trace --repeat 3 --interval 5 address get",
        "--sim serial get",
        "format set 0d --semicolon --cr",
        "format set",
        "format set zz",
        "serial set 01 02 03 04 05 06 07 08",
        "serial set",
        "raw " + std::string(600, 'A'),
        "raw AA",
        "led 01 02",
        "led",
        "baud set 115200",
        "baud set",
        "bogus",
        "--repeat 0 format get",
        "",
    };
    Parser reused;
    for (const std::string& before : lines) {
        for (const std::string& line : lines) {
            outcome(reused, before);
            Parser fresh;
            EXPECT_EQ(outcome(reused, line), outcome(fresh, line)) << before << " | " << line;
        }
    }
}

}  // namespace
}  // namespace rfid::cli
