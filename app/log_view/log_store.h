#pragma once
// The log's lines as appended: their UTF-8 text packed into large chunks and one offset per line,
// about the text's own size plus 8 bytes a line, however many lines there are. Lines are never
// changed or removed: the operator's edits and the clearing of the view live in the document
// above, which refers to lines here by number.
//
// Given a folder, the chunks live in a file there that no other program sees and that goes when
// the store does: each chunk is the file's own pages, mapped, and once full it is handed back to
// the system's file cache. The program then holds little more than the offsets, however long the
// log grows; a chunk read again (to draw or save it) comes back from the cache or the disk.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class LogStore {
public:
    LogStore() = default;
    ~LogStore();
    LogStore(const LogStore&) = delete;
    LogStore& operator=(const LogStore&) = delete;

    // Keeps chunks started from now on in a file in `folder`. Where no such file can be made,
    // or the disk has no room for a chunk, the text stays in memory as without a folder.
    void keepTextIn(const std::string& folder);

    // Adds one line; it holds no line break.
    void append(std::string_view line);

    std::size_t size() const { return starts_.size(); }
    // Valid until the store is destroyed: appending never moves text already stored.
    std::string_view line(std::size_t index) const;
    // Bytes of text held, line breaks not counted.
    std::uint64_t textBytes() const { return textBytes_; }

    // Hands the full chunks read since back to the file cache (after a save has read them all).
    void releaseReadText() const;

private:
    struct Chunk {
        std::unique_ptr<char[]> memory;  // when not in the file
        char* text;
        std::size_t capacity;
        std::size_t used;
        // Where the chunk starts in the offsets: the capacities of the chunks before it.
        std::uint64_t base;
        bool inFile;
    };
    const Chunk& chunkHolding(std::uint64_t offset) const;
    Chunk newChunk(std::size_t capacity, std::uint64_t base);

    std::vector<Chunk> chunks_;
    std::deque<std::uint64_t> starts_;
    std::uint64_t textBytes_ = 0;
    int file_ = -1;
    std::uint64_t fileEnd_ = 0;
};
