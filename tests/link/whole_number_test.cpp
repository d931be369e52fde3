#include "link/whole_number.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>

namespace rfid {
namespace {

TEST(WholeNumberTest, ReadsSignedDecimalsWithinIntRange) {
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    const Case cases[] = {
        {"100", 100},
        {"+7", 7},
        {"-7", -7},
        {"007", 7},
        {"-2147483648", -2147483647 - 1},
        {"+", std::nullopt},
        {"+-7", std::nullopt},
        {"--7", std::nullopt},
        {"$10", std::nullopt},
        {"7 ", std::nullopt},
        {"-2147483649", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(readWholeNumber(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST(WholeNumberTest, LoopWaitAddsTheMarginWithoutWrapping) {
    struct Case {
        const char* pause;
        int margin;
        std::optional<int> wait;
    };
    const Case cases[] = {
        {"100", 0, 100},
        {"100", 10, 110},
        {"0", 10, 10},
        {"2147483640", 10, INT_MAX},
        {"2147483647", 10, INT_MAX},
        {"-20", 10, -10},
        {"1 s", 10, std::nullopt},
        {"", 0, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(loopWaitMs(c.pause, c.margin), c.wait) << '"' << c.pause << "\" + " << c.margin;
    }
}

}  // namespace
}  // namespace rfid
