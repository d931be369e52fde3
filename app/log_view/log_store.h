#pragma once
// The log's lines as appended: their UTF-8 text packed into large chunks and one offset per line,
// about the text's own size plus 8 bytes a line, however many lines there are. Lines are never
// changed or removed: the operator's edits and the clearing of the view live in the document
// above, which refers to lines here by number.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class LogStore {
public:
    // Adds one line; it holds no line break.
    void append(std::string_view line);

    std::size_t size() const { return starts_.size(); }
    // Valid until the store is destroyed: appending never moves text already stored.
    std::string_view line(std::size_t index) const;
    // Bytes of text held, line breaks not counted.
    std::uint64_t textBytes() const { return textBytes_; }

private:
    struct Chunk {
        std::unique_ptr<char[]> data;
        std::size_t capacity;
        std::size_t used;
        // Where the chunk starts in the offsets: the capacities of the chunks before it.
        std::uint64_t base;
    };
    const Chunk& chunkHolding(std::uint64_t offset) const;

    std::vector<Chunk> chunks_;
    std::vector<std::uint64_t> starts_;
    std::uint64_t textBytes_ = 0;
};
