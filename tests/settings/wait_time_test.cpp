#include "settings/wait_time.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace rfid {
namespace {

TEST(WaitTimeTest, FieldKeepsOnlyWholeNumbersOfZeroOrMore) {
    struct Case {
        const char* typed;
        const char* kept;
    };
    const Case cases[] = {
        {"0", "0"},     {"250", "250"},        {"2147483647", "2147483647"},
        {"", "100"},    {"-", "100"},          {"-5", "100"},
        {"a", "100"},   {"25a", "100"},        {"12.5", "100"},
        {" 25", "100"}, {"2147483648", "100"}, {"99999999999999999999", "100"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(waitTimeText(c.typed), c.kept) << '"' << c.typed << '"';
    }
}

TEST(WaitTimeTest, ReadsSignedDecimalsWithinIntRange) {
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

}  // namespace
}  // namespace rfid
