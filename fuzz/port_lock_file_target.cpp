// A lock file in the shared lock folders, written by anyone: its bytes as a file, read as the
// port lock reads it. A file within the bound is read whole and exactly; a longer one is refused,
// whatever its size, and never read past the bound; the process id is one a process can have.

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "serial/port_lock.h"

namespace {

// One file per fuzzing process, written again for every input.
const std::string& scratchPath() {
    static const std::string path = [] {
        std::string name = "/tmp/rfid-fuzz-lock-XXXXXX";
        const int fd = ::mkstemp(name.data());
        FUZZ_CHECK(fd >= 0);
        ::close(fd);
        return name;
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const pid_t pid = rfid::serial::lockFilePid(bytes);
    FUZZ_CHECK(pid >= 0);

    const std::string& path = scratchPath();
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    FUZZ_CHECK(fd >= 0);
    FUZZ_CHECK(::write(fd, data, size) == static_cast<ssize_t>(size));
    ::close(fd);

    const rfid::serial::LockFile lock = rfid::serial::readLockFile(path);
    if (size <= rfid::serial::kLockFileLimit) {
        FUZZ_CHECK(lock.state == rfid::serial::LockFile::State::Read);
        FUZZ_CHECK(lock.text == bytes);
        FUZZ_CHECK(rfid::serial::lockFilePid(lock.text) == pid);
    } else {
        FUZZ_CHECK(lock.state == rfid::serial::LockFile::State::Unusable);
        FUZZ_CHECK(lock.text.empty());
    }
    return 0;
}
