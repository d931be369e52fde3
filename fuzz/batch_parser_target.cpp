// rfidctl's parser without running anything: the input's first line as a command line, and the
// whole input as a batch file whose lines are all parsed and checked. The parser either gives a
// request naming a command or throws CLI11's usage error, never anything else, and a usage error
// always says something. A line is cut into the words CLI11 would cut it into. One parser serves
// every input, as one serves every line of a batch.
//
// In the input, "{" four digits "}" stands for that many letters A, so that short inputs reach
// the bounds on long lines and long values; in a batch file, {self} stands for the file's path.

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_words.h"
#include "cli/exit_status.h"
#include "cli/parser.h"
#include "fuzz/fuzz_check.h"
#include "link/utf8_validity.h"

namespace {

constexpr std::string_view kSelf = "{self}";

std::string expanded(std::string_view text) {
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{' && i + 5 < text.size() && text[i + 5] == '}' &&
            std::all_of(text.begin() + i + 1, text.begin() + i + 5, isDigit)) {
            out.append(std::stoul(std::string(text.substr(i + 1, 4))), 'A');
            i += 5;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

const std::string& batchFile() {
    static const std::string path = [] {
        std::string name =
            (std::filesystem::temp_directory_path() / "rfidctl-fuzz-XXXXXX").string();
        const int fd = ::mkstemp(name.data());
        FUZZ_CHECK(fd >= 0);
        ::close(fd);
        return name;
    }();
    static const bool removedAtExit = std::atexit([] { std::remove(batchFile().c_str()); }) == 0;
    FUZZ_CHECK(removedAtExit);
    return path;
}

// CLI11's own cutting of a line, which copies the rest of the line at every word.
std::vector<std::string> cli11Words(std::string line) {
    CLI::detail::trim(line);
    line = CLI::detail::find_and_modify(line, "=", CLI::detail::escape_detect);
    std::vector<std::string> words = CLI::detail::split_up(line);
    std::erase(words, std::string());
    return words;
}

// A batch's refusals repeat words of its lines, which may hold any bytes: they come escaped, so
// that what is said is text.
enum class Said { AsGiven, AsText };

void parse(const std::string& line, Said said) {
    static rfid::cli::Parser parser;
    try {
        FUZZ_CHECK(!parser.parse(line).commandName.empty());
    } catch (const CLI::ParseError& error) {
        std::ostringstream out;
        std::ostringstream err;
        const int status = parser.exit(error, out, err);
        FUZZ_CHECK(status == rfid::cli::kExitSuccess || status == rfid::cli::kExitUsage);
        FUZZ_CHECK(status == rfid::cli::kExitSuccess || !err.str().empty());
        FUZZ_CHECK(said == Said::AsGiven || rfid::isValidUtf8(err.str()));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // "batch -" reads standard input, which must not wait for a terminal.
    static const bool quietInput = std::freopen("/dev/null", "r", stdin) != nullptr;
    FUZZ_CHECK(quietInput);
    const std::string text = expanded(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string firstLine = text.substr(0, text.find('\n'));

    // As a command line, "batch FILE" reads FILE while parsing; a path could name a device
    // that never ends.
    if (firstLine.find('/') == std::string::npos) {
        parse(firstLine, Said::AsGiven);
    }
    FUZZ_CHECK(rfid::cli::commandWords(firstLine) == cli11Words(firstLine));

    std::string script;
    for (std::size_t start = 0;;) {
        const std::size_t at = text.find(kSelf, start);
        script.append(text, start, at == std::string::npos ? std::string::npos : at - start);
        if (at == std::string::npos) {
            break;
        }
        script += batchFile();
        start = at + kSelf.size();
    }
    std::ofstream(batchFile(), std::ios::binary | std::ios::trunc) << script;
    parse("batch \"" + batchFile() + "\"", Said::AsText);
    return 0;
}
