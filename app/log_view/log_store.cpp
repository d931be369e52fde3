#include "app/log_view/log_store.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Large enough that a chunk costs nothing per line, small enough that the last one's unused
// room does not matter.
constexpr std::size_t kChunkBytes = 4u << 20;

std::uint64_t pageRounded(std::uint64_t bytes) {
    const auto page = static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
    return (bytes + page - 1) / page * page;
}

// A file in `folder` with no name, so that nothing else finds it and it goes with the last
// descriptor, even after a crash.
int unnamedFile(const std::string& folder) {
#ifdef O_TMPFILE
    if (const int unnamed = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        unnamed >= 0) {
        return unnamed;
    }
#endif
    std::string name = folder + "/log-text-XXXXXX";
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0) {
        unlink(name.c_str());
    }
    return fd;
}

}  // namespace

LogStore::~LogStore() {
    for (const Chunk& chunk : chunks_) {
        if (chunk.inFile) {
            munmap(chunk.text, chunk.capacity);
        }
    }
    if (file_ >= 0) {
        close(file_);
    }
}

void LogStore::keepTextIn(const std::string& folder) {
    if (file_ < 0) {
        file_ = unnamedFile(folder);
    }
}

LogStore::Chunk LogStore::newChunk(std::size_t capacity, std::uint64_t base) {
    if (file_ >= 0) {
        // The room is taken on the disk before the pages are written through the mapping: a
        // page written into a hole of a full disk would end the program.
        const std::uint64_t length = pageRounded(capacity);
        if (posix_fallocate(file_, static_cast<off_t>(fileEnd_), static_cast<off_t>(length)) == 0) {
            void* pages = mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_SHARED, file_,
                               static_cast<off_t>(fileEnd_));
            if (pages != MAP_FAILED) {
                fileEnd_ += length;
                return {nullptr, static_cast<char*>(pages), capacity, 0, base, true};
            }
        }
    }
    auto memory = std::make_unique_for_overwrite<char[]>(capacity);
    char* text = memory.get();
    return {std::move(memory), text, capacity, 0, base, false};
}

void LogStore::append(std::string_view line) {
    // A line starts strictly inside its chunk, so that the chunk holding an offset is never in
    // doubt, even for an empty line.
    if (chunks_.empty() || chunks_.back().used + line.size() >= chunks_.back().capacity) {
        const std::uint64_t base =
            chunks_.empty() ? 0 : chunks_.back().base + chunks_.back().capacity;
        if (!chunks_.empty() && chunks_.back().inFile) {
            // Full: its pages go back to the file cache, which writes them out in its own time.
            madvise(chunks_.back().text, chunks_.back().capacity, MADV_DONTNEED);
        }
        chunks_.push_back(newChunk(std::max(kChunkBytes, line.size() + 1), base));
    }
    Chunk& chunk = chunks_.back();
    if (!line.empty()) {
        std::memcpy(chunk.text + chunk.used, line.data(), line.size());
    }
    starts_.push_back(chunk.base + chunk.used);
    chunk.used += line.size();
    textBytes_ += line.size();
}

void LogStore::releaseReadText() const {
    for (std::size_t i = 0; i + 1 < chunks_.size(); ++i) {
        if (chunks_[i].inFile) {
            madvise(chunks_[i].text, chunks_[i].capacity, MADV_DONTNEED);
        }
    }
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
    return {chunk.text + (start - chunk.base), static_cast<std::size_t>(end - start)};
}
