#include "cli/argument_checks.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>

#include "link/frame.h"
#include "link/hex_text.h"
#include "link/utf8_validity.h"

namespace rfid::cli {
namespace {

bool hexDigit(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// An argument as a message repeats it: a line pasted by mistake is not echoed whole, and bytes
// that are no text are escaped.
std::string shown(const std::string& text) {
    constexpr std::size_t kLongestShown = 40;
    return text.size() <= kLongestShown ? printableText(text)
                                        : printableText(text.substr(0, kLongestShown)) + "...";
}

std::string hexBytesError(const std::string& text, std::size_t count) {
    std::size_t digits = 0;
    for (const char c : text) {
        if (hexDigit(c)) {
            ++digits;
        } else if (c != ' ' && c != '\t') {
            return shown(text) + " is not " + std::to_string(count) + " bytes in hex (" +
                   std::to_string(2 * count) + " digits 0-9 A-F, blanks allowed)";
        }
    }
    if (digits != 2 * count) {
        return shown(text) + " holds " + std::to_string(digits) + " hex digits; " +
               std::to_string(count) + " bytes are " + std::to_string(2 * count);
    }
    return {};
}

}  // namespace

CLI::Validator oneByte() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            if (text.empty() || text.size() > 2 ||
                !std::all_of(text.begin(), text.end(), hexDigit)) {
                return shown(text) + " is not one byte in hex (00 to FF)";
            }
            if (text.size() == 1) {
                text.insert(0, "0");
            }
            return {};
        },
        "");
}

CLI::Validator wholeNumberIn(int least, int most) {
    return CLI::Validator(
        [least, most](std::string& text) -> std::string {
            const std::size_t first = text.find_first_not_of(" \t");
            const std::size_t last = text.find_last_not_of(" \t");
            const std::string digits =
                first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
            int value = 0;
            const char* end = digits.data() + digits.size();
            const auto [stop, error] = std::from_chars(digits.data(), end, value);
            if (digits.empty() || stop != end || error != std::errc() || value < least ||
                value > most) {
                return shown(text) + " is not a whole number from " + std::to_string(least) +
                       " to " + std::to_string(most);
            }
            text = digits;
            return {};
        },
        "");
}

CLI::Validator hexBytes(std::size_t count) {
    return CLI::Validator([count](const std::string& text) { return hexBytesError(text, count); },
                          "");
}

void checkHexBytes(const std::string& name, const std::string& text, std::size_t count) {
    if (const std::string error = hexBytesError(text, count); !error.empty()) {
        throw CLI::ValidationError(name, error);
    }
}

void checkFitsCommand(const std::string& name, const std::string& what, const std::string& text,
                      std::size_t others) {
    const std::size_t room = kMaxCommandBytes - others;
    if (const std::size_t count = keepHexDigits(text).size() / 2; count > room) {
        throw CLI::ValidationError(name, what + " holds " + std::to_string(count) +
                                             " bytes; a command carries at most " +
                                             std::to_string(room));
    }
}

CLI::Option* addCountOption(CLI::App& app, const std::string& name, int& target, int least,
                            const std::string& help) {
    return app.add_option_function<std::string>(
        name,
        [name, &target, least](const std::string& text) {
            int value = 0;
            const char* end = text.data() + text.size();
            const auto [stop, error] = std::from_chars(text.data(), end, value);
            if (text.empty() || stop != end || error == std::errc::invalid_argument) {
                throw CLI::ValidationError(name + " takes a whole number, not " + shown(text));
            }
            if (error == std::errc::result_out_of_range && text.front() != '-') {
                throw CLI::ValidationError(name + " must be at most " +
                                           std::to_string(std::numeric_limits<int>::max()));
            }
            if (error != std::errc() || value < least) {
                throw CLI::ValidationError(name + " must be " + std::to_string(least) + " or more");
            }
            target = value;
        },
        help);
}

}  // namespace rfid::cli
