#include "app/log_view/log_store.h"

#include <algorithm>
#include <cstring>

namespace {

// Large enough that a chunk costs nothing per line, small enough that the last one's unused
// room does not matter.
constexpr std::size_t kChunkBytes = 4u << 20;

}  // namespace

void LogStore::append(std::string_view line) {
    // A line starts strictly inside its chunk, so that the chunk holding an offset is never in
    // doubt, even for an empty line.
    if (chunks_.empty() || chunks_.back().used + line.size() >= chunks_.back().capacity) {
        const std::uint64_t base =
            chunks_.empty() ? 0 : chunks_.back().base + chunks_.back().capacity;
        const std::size_t capacity = std::max(kChunkBytes, line.size() + 1);
        chunks_.push_back({std::make_unique_for_overwrite<char[]>(capacity), capacity, 0, base});
    }
    Chunk& chunk = chunks_.back();
    if (!line.empty()) {
        std::memcpy(chunk.data.get() + chunk.used, line.data(), line.size());
    }
    starts_.push_back(chunk.base + chunk.used);
    chunk.used += line.size();
    textBytes_ += line.size();
}

const LogStore::Chunk& LogStore::chunkHolding(std::uint64_t offset) const {
    const auto after =
        std::upper_bound(chunks_.begin(), chunks_.end(), offset,
                         [](std::uint64_t at, const Chunk& c) { return at < c.base; });
    return *(after - 1);
}

std::string_view LogStore::line(std::size_t index) const {
    const std::uint64_t start = starts_[index];
    const Chunk& chunk = chunkHolding(start);
    const std::uint64_t chunkEnd = chunk.base + chunk.capacity;
    std::uint64_t end = chunk.base + chunk.used;
    if (index + 1 < starts_.size() && starts_[index + 1] < chunkEnd) {
        end = starts_[index + 1];
    }
    return {chunk.data.get() + (start - chunk.base), static_cast<std::size_t>(end - start)};
}
