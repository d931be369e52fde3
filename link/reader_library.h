#pragma once
// The reader library: a shared library, loaded by file name at run time, that moves one frame
// to the reader and its reply back through two C functions:
//   int hidWriteData(int, int count, unsigned char* bytes)   -> count when the frame went out
//   int hidReadData(int, int size, unsigned char* buffer)    -> reply frame from buffer[0]
// The first argument is always 0.

#include <string>

namespace rfid {

// What came of one library call: either the function ran and gave `result`, or the library or
// the function could not be found and `problem` says which.
struct LibraryCall {
    bool reached = false;
    int result = 0;
    std::string problem;
};

class ReaderLibrary {
public:
    virtual ~ReaderLibrary() = default;
    virtual LibraryCall write(unsigned char* bytes, int count) = 0;
    virtual LibraryCall read(unsigned char* buffer, int size) = 0;
    // What a card image names as the reader it was dumped with; empty when unknown.
    virtual std::string name() const { return {}; }
};

// Loads the library file before every call and never unloads it, so a library replaced or
// plugged in while the program runs is found by the next call.
class DynamicReaderLibrary final : public ReaderLibrary {
public:
    explicit DynamicReaderLibrary(std::string path) : path_(std::move(path)) {}

    LibraryCall write(unsigned char* bytes, int count) override;
    LibraryCall read(unsigned char* buffer, int size) override;

    // An optional function of the library (the simulator's control functions), or nullptr.
    void* lookup(const char* name) const;

    const std::string& path() const { return path_; }
    // The library's file name, without its folder.
    std::string name() const override;

private:
    std::string path_;
};

}  // namespace rfid
