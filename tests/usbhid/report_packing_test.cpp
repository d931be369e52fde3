#include "usbhid/report_packing.h"

#include <gtest/gtest.h>

#include <numeric>

namespace rfid::hid {
namespace {

std::vector<std::uint8_t> countingFrame(std::size_t length) {
    std::vector<std::uint8_t> frame(length);
    std::iota(frame.begin(), frame.end(), std::uint8_t{1});
    return frame;
}

TEST(PackFrame, SplitsIntoZeroPaddedReportsBehindReportIdZero) {
    struct Case {
        std::size_t frameBytes;
        std::size_t reportBytes;
        std::size_t reports;
    };
    const std::vector<Case> cases = {
        {0, 64, 0},  {1, 64, 1},  {62, 64, 1},  {63, 64, 1},
        {64, 64, 1}, {65, 64, 2}, {255, 64, 4}, {65, 32, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frameBytes << " bytes in " << c.reportBytes);
        const auto frame = countingFrame(c.frameBytes);
        const auto reports = packFrame(frame, c.reportBytes);
        ASSERT_EQ(reports.size(), c.reports);

        std::vector<std::uint8_t> payload;
        for (const auto& report : reports) {
            ASSERT_EQ(report.size(), c.reportBytes + 1);
            EXPECT_EQ(report[0], 0x00);
            payload.insert(payload.end(), report.begin() + 1, report.end());
        }
        auto expected = frame;
        expected.resize(c.reports * c.reportBytes, 0);
        EXPECT_EQ(payload, expected);
    }
}

TEST(ReplyAssembler, CompleteOnceTheLengthByteIsSatisfied) {
    struct Case {
        const char* name;
        std::vector<std::vector<std::uint8_t>> reports;
        bool complete;
        std::vector<std::uint8_t> frame;
    };
    const std::vector<Case> cases = {
        {"nothing yet", {}, false, {}},
        {"length byte not yet in", {{0xAA, 0x00}}, false, {0xAA, 0x00}},
        {"padding after the frame is dropped",
         {{0xAA, 0x00, 0x02, 0x00, 0x11, 0x13, 0xBB, 0x00, 0x00}},
         true,
         {0xAA, 0x00, 0x02, 0x00, 0x11, 0x13, 0xBB}},
        {"length 0 takes five bytes",
         {{0xAA, 0x00, 0x00, 0x00, 0xBB, 0x00}},
         true,
         {0xAA, 0x00, 0x00, 0x00, 0xBB}},
        {"split over three reports",
         {{0xAA, 0x00}, {0x02, 0x00, 0x11}, {0x13, 0xBB, 0x00}},
         true,
         {0xAA, 0x00, 0x02, 0x00, 0x11, 0x13, 0xBB}},
        {"one byte short",
         {{0xAA, 0x00, 0x02, 0x00, 0x11, 0x13}},
         false,
         {0xAA, 0x00, 0x02, 0x00, 0x11, 0x13}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReplyAssembler reply;
        for (const auto& report : c.reports) {
            reply.add(report);
        }
        EXPECT_EQ(reply.complete(), c.complete);
        EXPECT_EQ(std::vector<std::uint8_t>(reply.frame().begin(), reply.frame().end()), c.frame);
    }
}

}  // namespace
}  // namespace rfid::hid
