// Feeds every file of the given corpus folders (or the given files) to the fuzz target once, so
// that the targets build and run with any compiler and the seeds stay passing.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace rfid::fuzz {
namespace {

// Not derived from std::exception, so that no handler inside a target can swallow it.
struct InvariantFailure {
    std::string text;
};

std::vector<std::filesystem::path> inputFiles(int argc, char** argv) {
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path path(argv[i]);
        if (std::filesystem::is_directory(path)) {
            for (const auto& entry : std::filesystem::directory_iterator(path)) {
                if (entry.is_regular_file()) {
                    files.push_back(entry.path());
                }
            }
        } else {
            files.push_back(path);
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

void invariantBroken(const char* condition, const char* file, int line) {
    throw InvariantFailure{std::string(file) + ":" + std::to_string(line) +
                           ": invariant broken: " + condition};
}

}  // namespace rfid::fuzz

int main(int argc, char** argv) {
    using rfid::fuzz::InvariantFailure;
    const std::vector<std::filesystem::path> files = rfid::fuzz::inputFiles(argc, argv);
    int passed = 0;
    int failed = 0;
    for (const auto& path : files) {
        std::ifstream in(path, std::ios::binary);
        const std::vector<char> content{std::istreambuf_iterator<char>(in),
                                        std::istreambuf_iterator<char>()};
        if (!in.eof() && in.fail()) {
            std::cerr << path.string() << ": cannot read\n";
            ++failed;
            continue;
        }
        try {
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(content.data()),
                                   content.size());
            ++passed;
        } catch (const InvariantFailure& failure) {
            std::cerr << path.string() << ": " << failure.text << '\n';
            ++failed;
        }
    }
    std::cout << passed << " passed, " << failed << " failed\n";
    // No input at all means the corpus went missing: that is a failure, not a pass.
    return failed == 0 && passed > 0 ? 0 : 1;
}
