#pragma once
// A session on the simulated reader library, loaded by file name through the same loader the
// programs use, reset before every test. Waits run on a fake clock, so no test sleeps.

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
        ASSERT_TRUE(simulator.available()) << RFIDSIM_PATH;
        simulator.reset();
    }

    // The log lines of one operation.
    std::vector<std::string> run(const Operation& operation) {
        lines.clear();
        outcome = session.run(operation);
        return lines;
    }

    DynamicReaderLibrary library{RFIDSIM_PATH};
    CountingLibrary counting{library};
    SimulatorControl simulator{[this](const char* name) { return library.lookup(name); }};
    FakeClock clock;
    std::vector<std::string> lines;
    Outcome outcome = Outcome::NoReply;
    Session session{counting, clock, [this] { clock.ticks += 10; },
                    [this](std::string line) { lines.push_back(std::move(line)); }};
};

}  // namespace rfid::testing
