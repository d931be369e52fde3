#pragma once
// What every fuzz target shares: a check that stops on a broken invariant, and a reader that
// takes the fuzz input apart piece by piece.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace rfid::fuzz {

// Called when an invariant does not hold. The libFuzzer build aborts so the input is kept as a
// crash; the replay build counts the input as failed and goes on with the next one.
[[noreturn]] void invariantBroken(const char* condition, const char* file, int line);

// Compact upper-case hex text of whole bytes: what ReceivedHex and frame traces must look like.
inline bool isCompactUpperHex(std::string_view text) {
    return text.size() % 2 == 0 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
           });
}

// Hands out the fuzz input front to back; once it is used up every request gets zeros or
// nothing, so a target never reads past the input.
class InputReader {
public:
    InputReader(const std::uint8_t* data, std::size_t size) : rest_(data, size) {}

    bool empty() const { return rest_.empty(); }
    std::size_t size() const { return rest_.size(); }

    std::uint8_t byte() {
        if (rest_.empty()) {
            return 0;
        }
        const std::uint8_t value = rest_.front();
        rest_ = rest_.subspan(1);
        return value;
    }

    std::span<const std::uint8_t> bytes(std::size_t count) {
        const std::size_t taken = std::min(count, rest_.size());
        const auto out = rest_.first(taken);
        rest_ = rest_.subspan(taken);
        return out;
    }

    std::span<const std::uint8_t> rest() { return bytes(rest_.size()); }

    std::string text(std::size_t count) {
        const auto taken = bytes(count);
        return {taken.begin(), taken.end()};
    }

    std::string restText() { return text(rest_.size()); }

private:
    std::span<const std::uint8_t> rest_;
};

}  // namespace rfid::fuzz

#define FUZZ_CHECK(condition)                                              \
    do {                                                                   \
        if (!(condition)) {                                                \
            ::rfid::fuzz::invariantBroken(#condition, __FILE__, __LINE__); \
        }                                                                  \
    } while (false)
