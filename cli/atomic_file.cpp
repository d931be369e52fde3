#include "cli/atomic_file.h"

namespace rfid::cli {

AtomicFile::AtomicFile(AtomicFile&& other) noexcept
    : path_(std::move(other.path_)), temporary_(std::move(other.temporary_)), file_(other.file_) {
    other.file_ = -1;
    other.temporary_.clear();
}

AtomicFile::~AtomicFile() {
    discard();
}

}  // namespace rfid::cli
