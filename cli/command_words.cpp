#include "cli/command_words.h"

#include <CLI/CLI.hpp>
#include <string_view>

namespace rfid::cli {
namespace {

// The blanks of the C locale, which rfidctl keeps.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isQuote(char c) {
    return c == '\'' || c == '"' || c == '`';
}

// `word` with each backslash-and-quote as the quote alone, from left to right.
std::string withoutEscapes(std::string_view word, char quote) {
    std::string plain;
    plain.reserve(word.size());
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (word[i] == '\\' && i + 1 < word.size() && word[i + 1] == quote) {
            ++i;
        }
        plain.push_back(word[i]);
    }
    return plain;
}

}  // namespace

std::vector<std::string> commandWords(std::string line) {
    CLI::detail::trim(line);
    // An "=" between an option and a quoted value becomes a blank. Each search back from an "="
    // stops at the quote after the "=" before it, so the whole pass stays linear.
    line = CLI::detail::find_and_modify(line, "=", CLI::detail::escape_detect);

    const std::string_view text = line;
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < text.size() && isBlank(text[at])) {
        ++at;
    }
    while (at < text.size()) {
        if (isQuote(text[at])) {
            const char quote = text[at];
            std::size_t end = text.find(quote, at + 1);
            bool escapedQuote = false;
            while (end != std::string_view::npos && text[end - 1] == '\\') {
                escapedQuote = true;
                end = text.find(quote, end + 1);
            }
            const std::string_view word =
                text.substr(at + 1, end == std::string_view::npos ? text.npos : end - at - 1);
            words.push_back(escapedQuote ? withoutEscapes(word, quote) : std::string(word));
            at = end == std::string_view::npos || end + 2 >= text.size() ? text.size() : end + 2;
        } else {
            std::size_t end = at;
            while (end < text.size() && !isBlank(text[end])) {
                ++end;
            }
            words.emplace_back(text.substr(at, end - at));
            at = end < text.size() ? end + 1 : end;
        }
        while (at < text.size() && isBlank(text[at])) {
            ++at;
        }
    }
    std::erase(words, std::string());
    return words;
}

}  // namespace rfid::cli
