#pragma once
// A journal's bytes split into its lines, as they are read a block at a time. A journal is
// outside input at the next start (a crash may leave anything, and anyone with the user's
// rights may write one), so a line is held only up to a bound: the rest of a longer line is
// dropped and the line ends with a mark that says how much.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace rfid {

// Far above any line the log writes (a serial block traced whole is about 6 KB).
inline constexpr std::size_t kJournalLineLimit = 1u << 20;

// "（此行过长，其后 N 字节未保留）": the mark ending a line cut to the bound.
std::string cutLineMark(std::uint64_t droppedBytes);

class JournalLines {
public:
    using Each = std::function<void(std::string_view line)>;
    JournalLines(Each each, std::size_t lineLimit = kJournalLineLimit);

    // The next bytes of the journal.
    void add(std::string_view bytes);
    // The end of the journal: a last line without its line break (a write cut short by a
    // crash) is given as it stands.
    void finish();

private:
    void take(std::string_view piece);
    void giveCarried();

    Each each_;
    std::size_t lineLimit_;
    std::string carried_;
    std::uint64_t dropped_ = 0;
};

}  // namespace rfid
