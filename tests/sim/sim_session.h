#pragma once
// A real session on the simulated reader library, loaded by file name like in the program,
// with a fake clock that moves only when events are pumped. The simulator starts reset.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/reader_library.h"
#include "link/session.h"
#include "link/simulator_control.h"
#include "support/fake_reader.h"

namespace rfid::testing {

inline constexpr const char* kSimulatorPath = RFIDSIM_LIBRARY_PATH;

class SimSession : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(control.available());
        control.reset();
    }
    void TearDown() override { control.reset(); }

    // Runs a reported operation with short texts, so lines show the outcome plainly.
    Outcome run(const std::string& command) {
        Operation operation;
        operation.command = command;
        operation.successText = "OK   ";
        operation.failureText = "FAIL   ";
        return session.run(operation);
    }

    DynamicReaderLibrary library{kSimulatorPath};
    SimulatorControl control{[this](const char* name) { return library.lookup(name); }};
    FakeClock clock;
    std::vector<std::string> lines;
    Session session{library, clock, [this] { clock.ticks += 10; },
                    [this](std::string line) { lines.push_back(std::move(line)); }};
};

inline const std::string kNoReplyLine =
    std::string("通讯错误，没有接收到数据..   ") + kStamp + "\r\n";
inline const std::string kDamagedLine = std::string("数据丢包，流水校验出错   ") + kStamp + "\r\n";
inline const std::string kOkLine = std::string("OK   ") + kStamp + "\r\n";
inline const std::string kFailLine = std::string("FAIL   ") + kStamp;

}  // namespace rfid::testing
