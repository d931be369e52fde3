#pragma once
// The reader's end of a pseudo-terminal pair. A program opens the other end by its path, as it
// would open a serial port; bytes written here arrive there as a reader's would, at the pace
// the sender keeps.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rfidsim::serial {

class PseudoTerminal {
public:
    // Null, with the reason in `error`, when the system has no pseudo-terminal to give.
    static std::unique_ptr<PseudoTerminal> open(std::string* error);
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    // The end a program opens ("/dev/pts/3").
    const std::string& path() const { return path_; }

    // True while a program has the other end open.
    bool programListens() const;
    // Waits until a program opens the other end.
    void waitForProgram() const;
    // Waits until the program closes the other end.
    void waitUntilProgramCloses() const;

    // Each call returns false once the program has closed its end (nothing more is sent).
    // One byte at a time, each 10 bits of `baud` after the one before (8 data bits, a start
    // and a stop bit).
    bool sendPaced(const std::vector<std::uint8_t>& bytes, int baud) const;
    // All at once, as fast as the other end takes them.
    bool sendBurst(const std::vector<std::uint8_t>& bytes) const;
    bool pause(int ms) const;

private:
    PseudoTerminal(int reader, std::string path);

    int reader_;
    std::string path_;
};

}  // namespace rfidsim::serial
