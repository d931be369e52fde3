#include "settings/wait_time.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace rfid
