/*
 * Checks how command frames go out and reply frames come back over a HID interface that moves
 * fixed-size reports. The exchange gets three functions from the fixture: one that opens a port,
 * one that tells the time and one that takes notices for the person. Each opened FakePort works on
 * the one FakeDevice, which holds the scripted input, records what happens and carries the clock.
 * Time moves just when a read waits or a test sets it, so timeouts of a second take no real time.
 */
#include "usbhid/hid_exchange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <deque>
#include <numeric>

namespace rfid::hid {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A scripted HID interface with its own clock. Input reports wait in `incoming` with the time
// they arrive; a read takes the first one that arrives within its timeout, or lets the whole
// timeout pass.
struct FakeDevice {
    // One input report and the time on the device's own clock at which it can first be read.
    struct Arrival {
        std::int64_t at;
        Bytes report;
    };
    std::size_t reportBytes = 64;
    std::deque<Arrival> incoming;
    std::vector<Bytes> written;
    // The timeout of each read, in order, which shows whether the exchange polled with 0 or
    // waited.
    std::vector<int> readTimeouts;
    std::deque<OpenProblem> openFailures;  // the next opens fail with these
    bool writeFails = false;
    bool readFails = false;
    int plugIns = 0;  // counts unplugging and plugging back in; older ports fail like a gone device
    std::int64_t now = 0;
    int opens = 0;
    int closes = 0;

    // Reports must be added in order of time: a read looks at the front one only, so an early
    // report behind a late one stays hidden.
    void arrive(std::int64_t at, Bytes report) { incoming.push_back({at, std::move(report)}); }
};

// One opening of the device. It remembers the plug-in count it was opened at, so raising the count
// makes this port fail while a port opened afterwards works. It refers to the device, which has to
// outlive it.
class FakePort final : public ReportPort {
public:
    explicit FakePort(FakeDevice& device) : device_(device), plugIn_(device.plugIns) {}
    std::size_t reportBytes() const override { return device_.reportBytes; }

    int writeReport(std::span<const std::uint8_t> report) override {
        // A failed write records nothing, so `written` holds just what reached the device.
        if (device_.writeFails || plugIn_ != device_.plugIns) {
            return -1;
        }
        device_.written.emplace_back(report.begin(), report.end());
        return static_cast<int>(report.size());
    }

    int readReport(std::span<std::uint8_t> buffer, int timeoutMs) override {
        // Noted ahead of the failure check, so that reads that fail are listed too.
        device_.readTimeouts.push_back(timeoutMs);
        if (device_.readFails || plugIn_ != device_.plugIns) {
            return -1;
        }
        // A report due exactly at the end of the timeout still counts as in time. Otherwise the
        // clock jumps by the whole timeout, as if the read had blocked.
        if (device_.incoming.empty() || device_.incoming.front().at > device_.now + timeoutMs) {
            device_.now += timeoutMs;
            return 0;
        }
        const FakeDevice::Arrival arrival = device_.incoming.front();
        device_.incoming.pop_front();
        // The clock moves on to the arrival, but a report that was already waiting must not turn
        // it back.
        device_.now = std::max(device_.now, arrival.at);
        // What does not fit into the buffer is lost with the report; the next read starts at the
        // next report.
        const std::size_t size = std::min(buffer.size(), arrival.report.size());
        std::copy_n(arrival.report.begin(), size, buffer.begin());
        return static_cast<int>(size);
    }

    void close() override { ++device_.closes; }

private:
    FakeDevice& device_;
    int plugIn_;
};

// The device and the notices come before the exchange because its functions refer to them: they
// exist when it is built and still exist when it is destroyed.
struct ExchangeFixture {
    FakeDevice device;
    std::vector<std::string> notices;
    HidExchange exchange{[this]() -> OpenedPort {
                             // Failed attempts count as openings too; the expected numbers of
                             // opens below rely on that.
                             ++device.opens;
                             if (!device.openFailures.empty()) {
                                 const OpenProblem problem = device.openFailures.front();
                                 device.openFailures.pop_front();
                                 return {nullptr, problem, "cannot open /dev/hidraw7"};
                             }
                             return {std::make_unique<FakePort>(device), OpenProblem::None, {}};
                         },
                         [this] { return device.now; },
                         [this](const std::string& text) { notices.push_back(text); }};

    // Takes a copy of the frame, so that tests can pass a braced list and the exchange still gets
    // a buffer it may write to.
    int write(Bytes frame) { return exchange.write(frame.data(), static_cast<int>(frame.size())); }
};

// A 64-byte input report starting with `frame`, zero-padded.
Bytes report64(Bytes frame) {
    frame.resize(64, 0);
    return frame;
}

// A frame of `dataBytes` status and data bytes: AA 00 n 00 01 02 ... check BB.
Bytes replyFrame(std::uint8_t dataBytes) {
    Bytes frame = {0xAA, 0x00, dataBytes};
    for (int i = 0; i < dataBytes; ++i) {
        frame.push_back(static_cast<std::uint8_t>(i));
    }
    // A fixed value, not a computed check: for two data bytes the XOR of 02 00 01 would be 03. The
    // frames are handed on all the same, so these tests do not depend on the check byte.
    frame.push_back(0x5A);
    frame.push_back(0xBB);
    return frame;
}

// Cuts a frame into input reports and pads the last one: 105 bytes give a full report and one with
// 41 bytes and 23 zeros.
std::vector<Bytes> splitInto64(const Bytes& frame) {
    std::vector<Bytes> reports;
    for (std::size_t at = 0; at < frame.size(); at += 64) {
        reports.push_back(report64(
            Bytes(frame.begin() + static_cast<std::ptrdiff_t>(at),
                  frame.begin() + static_cast<std::ptrdiff_t>(std::min(at + 64, frame.size())))));
    }
    return reports;
}

// An output report is 65 bytes long: a leading 0 that is not part of the frame, then 64 bytes of
// frame and padding. The result counts the frame alone, so 6 and not 65.
TEST(HidExchange, WritesTheFrameAsReportsAndReturnsItsLength) {
    ExchangeFixture f;
    EXPECT_EQ(f.write({0xAA, 0x00, 0x01, 0x83, 0x82, 0xBB}), 6);
    ASSERT_EQ(f.device.written.size(), 1u);
    const Bytes expected = [] {
        Bytes report = {0x00, 0xAA, 0x00, 0x01, 0x83, 0x82, 0xBB};
        report.resize(65, 0);
        return report;
    }();
    EXPECT_EQ(f.device.written[0], expected);
    EXPECT_EQ(f.write(replyFrame(100)), 105);
    // The 105 bytes need two reports, which makes three with the one before.
    EXPECT_EQ(f.device.written.size(), 3u);
}

// The length byte decides how many reports to wait for: a frame is its value plus 5 bytes, so 59
// fills one report exactly and 60 needs a second for a single byte. 255 gives 260 bytes, four full
// reports and 4 bytes in a fifth. The result is the number of bytes copied, cut to the buffer
// size, and the padding is not part of it.
TEST(HidExchange, ReassemblesAReplyFromItsReports) {
    struct Case {
        const char* name;
        Bytes frame;
        int bufferSize;
        std::size_t copied;
    };
    const std::vector<Case> cases = {
        {"one report", replyFrame(2), 245, 7},
        {"length 0", replyFrame(0), 245, 5},
        {"exactly one report", replyFrame(59), 245, 64},
        {"two reports", replyFrame(60), 245, 65},
        {"four reports", replyFrame(200), 245, 205},
        {"longer than the buffer", replyFrame(250), 245, 245},
        {"largest length byte, five reports", replyFrame(255), 245, 245},
        {"tiny buffer", replyFrame(2), 3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExchangeFixture f;
        // Even five reports are in by 300, well within the second a read waits.
        std::int64_t at = 100;
        for (auto& report : splitInto64(c.frame)) {
            f.device.arrive(at, std::move(report));
            at += 50;
        }
        std::array<std::uint8_t, 300> buffer{};
        // A marker to show stray writes. The array is larger than the 245 bytes the exchange is
        // told of, so a write past that size lands where the last check sees it.
        buffer.fill(0xEE);
        EXPECT_EQ(f.exchange.read(buffer.data(), c.bufferSize), static_cast<int>(c.copied));
        EXPECT_TRUE(std::equal(buffer.begin(),
                               buffer.begin() + static_cast<std::ptrdiff_t>(c.copied),
                               c.frame.begin()));
        EXPECT_TRUE(std::all_of(buffer.begin() + static_cast<std::ptrdiff_t>(c.copied),
                                buffer.end(), [](std::uint8_t b) { return b == 0xEE; }))
            << "wrote past the frame or the buffer";
    }
}

// The length byte claims 105 bytes but only the first 64 come: after one second the read gives
// up and hands out nothing, since the missing bytes would read as zeros.
TEST(HidExchange, AnIncompleteReplyTimesOutAndLeavesTheBufferAlone) {
    ExchangeFixture f;
    const auto reports = splitInto64(replyFrame(100));
    f.device.arrive(200, reports[0]);
    f.device.arrive(1500, reports[1]);

    std::array<std::uint8_t, 245> buffer{};
    EXPECT_EQ(f.exchange.read(buffer.data(), 245), 0);
    EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](std::uint8_t b) { return b == 0; }));
    EXPECT_EQ(f.device.now, 1000);
    // The second is for the whole reply, not for each report: the first one took 200, so the next
    // read may wait just 800. The remainder due at 1500 comes too late.
    EXPECT_EQ(f.device.readTimeouts, (std::vector<int>{1000, 800}));

    // The late remainder is dropped before the next command instead of answering it.
    f.device.now = 2000;
    EXPECT_EQ(f.write({0xAA, 0x00, 0x01, 0x83, 0x82, 0xBB}), 6);
    // By 2000 the late report is waiting, and the write has to take it out before it sends. Left
    // in place, it would be read as the start of the next answer.
    EXPECT_TRUE(f.device.incoming.empty());
    f.device.arrive(2100, report64(replyFrame(2)));
    EXPECT_EQ(f.exchange.read(buffer.data(), 245), 7);
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 7), replyFrame(2));
}

TEST(HidExchange, NoReplyWithinASecondLeavesTheBufferAlone) {
    ExchangeFixture f;
    // One tick after the end of the wait, so the fake clock runs to 1000 and the report is not
    // seen.
    f.device.arrive(1001, report64(replyFrame(2)));
    std::array<std::uint8_t, 245> buffer{};
    EXPECT_EQ(f.exchange.read(buffer.data(), 245), 0);
    EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](std::uint8_t b) { return b == 0; }));
    // The port has to stay open: a slow reader is not a lost one.
    EXPECT_EQ(f.device.closes, 0) << "a timeout is no unplug";
}

// Both stale replies are well formed, so nothing but their arrival before the write tells them
// from the real answer.
TEST(HidExchange, DrainsStaleReportsWithoutWaitingBeforeEveryWrite) {
    ExchangeFixture f;
    f.device.arrive(0, report64({0xAA, 0x00, 0x02, 0x00, 0x99, 0x9B, 0xBB}));
    f.device.arrive(0, report64({0xAA, 0x00, 0x02, 0x00, 0x98, 0x9A, 0xBB}));
    f.device.arrive(500, report64(replyFrame(2)));  // the answer to the coming command

    EXPECT_EQ(f.write({0xAA, 0x00, 0x01, 0x83, 0x82, 0xBB}), 6);
    // Two reads take the stale reports and a third finds nothing. A timeout of 0 keeps the clock
    // at 0, so the answer due at 500 stays in the queue for the read.
    EXPECT_EQ(f.device.readTimeouts, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(f.device.now, 0);

    std::array<std::uint8_t, 245> buffer{};
    EXPECT_EQ(f.exchange.read(buffer.data(), 245), 7);
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 7), replyFrame(2));
}

// With a thousand reports already waiting, the frame still has to go out, and once.
TEST(HidExchange, ADeviceThatNeverStopsSendingDoesNotHoldUpTheWrite) {
    ExchangeFixture f;
    for (int i = 0; i < 1000; ++i) {
        f.device.arrive(0, report64(replyFrame(2)));
    }
    EXPECT_EQ(f.write({0xAA, 0x00, 0x01, 0x83, 0x82, 0xBB}), 6);
    EXPECT_EQ(f.device.written.size(), 1u);
}

// A failing port is closed, the call returns -1 and a later call opens a new one. The drain is a
// special case: it fails before anything was sent, so the same write may try a fresh port at once.
// The script lets that attempt find no device, which makes the write fail after all. A failed
// write or read does not open again by itself.
TEST(HidExchange, AFailedCallClosesTheDeviceAndTheNextOneOpensItAgain) {
    struct Case {
        const char* name;
        bool writeFails;
        bool readFails;
        bool failDuringRead;
        int freshOpens;  // opens the failing call tries itself, finding no device
    };
    const std::vector<Case> cases = {
        {"write fails", true, false, false, 0},
        {"drain before the write fails", false, true, false, 1},
        {"read fails", false, true, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExchangeFixture f;
        ASSERT_EQ(f.write({0xAA, 0x00, 0x01, 0x83, 0x82, 0xBB}), 6);
        EXPECT_EQ(f.device.opens, 1);

        f.device.writeFails = c.writeFails;
        f.device.readFails = c.readFails;
        // Replaces the whole script: with 0 the list is empty and an opening would succeed, so an
        // unexpected extra attempt shows in the number of opens.
        f.device.openFailures.assign(static_cast<std::size_t>(c.freshOpens), OpenProblem::NoDevice);
        std::array<std::uint8_t, 245> buffer{};
        if (c.failDuringRead) {
            EXPECT_EQ(f.exchange.read(buffer.data(), 245), -1);
        } else {
            EXPECT_EQ(f.write({0xAA, 0x00, 0x01, 0x83, 0x82, 0xBB}), -1);
        }
        EXPECT_TRUE(
            std::all_of(buffer.begin(), buffer.end(), [](std::uint8_t b) { return b == 0; }));
        EXPECT_EQ(f.device.closes, 1);

        // Unplugged: the next call finds no device; plugged back in: the one after works.
        f.device.writeFails = f.device.readFails = false;
        // Just one failure is queued, so the first write below finds no device and the second
        // opens a working port.
        f.device.openFailures.push_back(OpenProblem::NoDevice);
        EXPECT_EQ(f.write({0xAA, 0x00, 0x01, 0x83, 0x82, 0xBB}), -1);
        EXPECT_EQ(f.write({0xAA, 0x00, 0x01, 0x83, 0x82, 0xBB}), 6);
        // One opening at the start, those of the failing call, one that finds no device and one
        // that works.
        EXPECT_EQ(f.device.opens, 3 + c.freshOpens);
        f.device.arrive(f.device.now + 10, report64(replyFrame(2)));
        EXPECT_EQ(f.exchange.read(buffer.data(), 245), 7);
        EXPECT_EQ(f.device.opens, 3 + c.freshOpens) << "an open device is kept";
    }
}

// Unplugged and plugged back in between two commands: the kept port fails at once, before
// anything goes out, so the first command after plugging in already reaches the reader.
TEST(HidExchange, AReaderPluggedBackInWhileIdleAnswersTheNextCommand) {
    struct Case {
        const char* name;
        bool pluggedBackIn;
        int written;
    };
    const std::vector<Case> cases = {
        {"plugged back in", true, 6},
        {"still unplugged", false, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExchangeFixture f;
        std::array<std::uint8_t, 245> buffer{};
        ASSERT_EQ(f.write({0xAA, 0x00, 0x01, 0x83, 0x82, 0xBB}), 6);
        f.device.arrive(10, report64(replyFrame(2)));
        ASSERT_EQ(f.exchange.read(buffer.data(), 245), 7);

        // Makes the kept port stale. The exchange is not told and finds out at the drain of the
        // next write.
        ++f.device.plugIns;
        if (!c.pluggedBackIn) {
            f.device.openFailures.push_back(OpenProblem::NoDevice);
        }
        EXPECT_EQ(f.write({0xAA, 0x00, 0x01, 0x25, 0x24, 0xBB}), c.written);
        // The opening at the start and the one inside this write; the closed port is the stale
        // one.
        EXPECT_EQ(f.device.opens, 2);
        EXPECT_EQ(f.device.closes, 1);
        if (c.pluggedBackIn) {
            ASSERT_EQ(f.device.written.size(), 2u);
            // Index 4 because of the leading 0 of the report: 00 AA 00 01 25, so the command byte
            // of the frame comes fifth.
            EXPECT_EQ(f.device.written[1][4], 0x25) << "the new command went out on the new port";
            f.device.arrive(f.device.now + 10, report64(replyFrame(3)));
            EXPECT_EQ(f.exchange.read(buffer.data(), 245), 8);
        } else {
            EXPECT_EQ(f.device.written.size(), 1u);
        }
    }
}

// Write and read each try to open, which uses up the two queued failures. Read returns -1 here and
// 0 after a timeout, so the two outcomes can be told apart.
TEST(HidExchange, WithoutADeviceWriteFailsAndReadLeavesTheBufferAlone) {
    ExchangeFixture f;
    f.device.openFailures = {OpenProblem::NoDevice, OpenProblem::NoDevice};
    Bytes frame = {0xAA, 0x00, 0x01, 0x83, 0x82, 0xBB};
    EXPECT_EQ(f.exchange.write(frame.data(), 6), -1);
    std::array<std::uint8_t, 245> buffer{};
    EXPECT_EQ(f.exchange.read(buffer.data(), 245), -1);
    EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](std::uint8_t b) { return b == 0; }));
    EXPECT_TRUE(f.notices.empty()) << "a missing reader is reported by the program itself";
}

// A negative count, a null buffer and a read of size 0 are refused with -1. No opening failure is
// queued, so the refusal comes from the arguments and not from a missing device.
TEST(HidExchange, RejectsArgumentsThatNameNoBuffer) {
    ExchangeFixture f;
    std::array<std::uint8_t, 8> buffer{};
    EXPECT_EQ(f.exchange.write(buffer.data(), -1), -1);
    EXPECT_EQ(f.exchange.write(nullptr, 6), -1);
    EXPECT_EQ(f.exchange.read(nullptr, 245), -1);
    EXPECT_EQ(f.exchange.read(buffer.data(), 0), -1);
    EXPECT_TRUE(f.device.written.empty());
}

// Three calls in a row fail to open for the same reason, and the notice may come just once. A
// missing device gives no notice. Lack of permission has to name the rules file that grants it,
// while the other two problems pass on the text that came with the failed opening, recognized by
// the device path.
TEST(HidExchange, TellsThePersonOnceWhatOnlyTheyCanFix) {
    struct Case {
        OpenProblem problem;
        std::size_t notices;
        const char* mentions;
    };
    const std::vector<Case> cases = {
        {OpenProblem::NoDevice, 0, ""},
        {OpenProblem::NoPermission, 1, "70-rfid-reader.rules"},
        {OpenProblem::BadSelector, 1, "/dev/hidraw7"},
        {OpenProblem::Failed, 1, "/dev/hidraw7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.problem));
        ExchangeFixture f;
        // One for each of the three calls below; with fewer, a later call would open the device
        // and succeed.
        f.device.openFailures = {c.problem, c.problem, c.problem};
        std::array<std::uint8_t, 245> buffer{};
        EXPECT_EQ(f.write({0xAA, 0x00, 0x01, 0x83, 0x82, 0xBB}), -1);
        EXPECT_EQ(f.exchange.read(buffer.data(), 245), -1);
        EXPECT_EQ(f.write({0xAA, 0x00, 0x01, 0x83, 0x82, 0xBB}), -1);
        // Stops here on a wrong number, since the next check reads the first notice.
        ASSERT_EQ(f.notices.size(), c.notices);
        if (c.notices > 0) {
            EXPECT_NE(f.notices[0].find(c.mentions), std::string::npos) << f.notices[0];
        }
    }
}

}  // namespace
}  // namespace rfid::hid
