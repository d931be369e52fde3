#pragma once
// Where a batch's lines come from: standard input, or a named file opened for reading and
// closed again. One file per system; both give the same reasons in the same words.

#include <cstddef>
#include <string>

namespace rfid::cli {

class BatchInput {
public:
    // `source` is a UTF-8 file name, or "-" for standard input. Throws CLI::ValidationError
    // "cannot read SOURCE: reason"; the reason for a folder is "it is a folder".
    explicit BatchInput(const std::string& source);
    ~BatchInput();
    BatchInput(const BatchInput&) = delete;
    BatchInput& operator=(const BatchInput&) = delete;

    // The next piece, at most `size` bytes into `buffer`; 0 at the end. Throws as above.
    std::size_t read(char* buffer, std::size_t size);

private:
    const std::string& source_;
    int fd_;  // the C runtime's file descriptor on either system; standard input's is 0
};

}  // namespace rfid::cli
