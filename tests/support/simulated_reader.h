#pragma once
// A real session on the simulated reader library, loaded by file name through the same loader
// the programs use, reset before and after every test. Waits run on a fake clock that moves
// only when events are pumped, so no test sleeps. The test's build defines RFIDSIM_PATH.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/reader_library.h"
#include "link/session.h"
#include "link/simulator_control.h"
#include "support/fake_reader.h"

namespace rfid::testing {

// Passes every call on and counts the frames written, to tell "not sent" from "not answered".
class CountingLibrary final : public ReaderLibrary {
public:
    explicit CountingLibrary(ReaderLibrary& inner) : inner_(inner) {}
    LibraryCall write(unsigned char* bytes, int count) override {
        ++writes;
        return inner_.write(bytes, count);
    }
    LibraryCall read(unsigned char* buffer, int size) override { return inner_.read(buffer, size); }
    int writes = 0;

private:
    ReaderLibrary& inner_;
};

class SimulatedReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(control.available()) << RFIDSIM_PATH;
        control.reset();
    }
    void TearDown() override { control.reset(); }

    // The log lines of one operation; `outcome` keeps how it ended.
    std::vector<std::string> run(const Operation& operation) {
        lines.clear();
        outcome = session.run(operation);
        return lines;
    }

    // A reported command with short texts, so that lines show the outcome plainly; `lines`
    // keeps this command's lines.
    Outcome run(const std::string& command) {
        Operation operation;
        operation.command = command;
        operation.successText = "OK   ";
        operation.failureText = "FAIL   ";
        run(operation);
        return outcome;
    }

    DynamicReaderLibrary library{RFIDSIM_PATH};
    CountingLibrary counting{library};
    SimulatorControl control{[this](const char* name) { return library.lookup(name); }};
    FakeClock clock;
    std::vector<std::string> lines;
    Outcome outcome = Outcome::NoReply;
    Session session{counting, clock, [this](auto) { clock.ticks += 10; },
                    [this](std::string line) { lines.push_back(std::move(line)); }};
};

inline const std::string kNoReplyLine =
    std::string("通讯错误，没有接收到数据..   ") + kStamp + "\r\n";
inline const std::string kDamagedLine = std::string("数据丢包，流水校验出错   ") + kStamp + "\r\n";
inline const std::string kOkLine = std::string("OK   ") + kStamp + "\r\n";
inline const std::string kFailLine = std::string("FAIL   ") + kStamp;

}  // namespace rfid::testing
