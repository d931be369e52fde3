// Every family's report builders, walked by name over replies of every shape a reader or a
// broken line can leave: none may fail, and each report starts with its stamped first line.

#include "cards/card_reports.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <variant>

#include "support/fake_reader.h"

namespace rfid {
namespace {

// Named once each, and holding no more of the reply than the reply holds, with at most a short
// word of their own ("several", a value's decimal digits).
void checkFields(const std::vector<ReplyField>& fields, const std::string& reply,
                 std::string_view report) {
    std::set<std::string> names;
    for (const ReplyField& field : fields) {
        EXPECT_TRUE(names.insert(field.name).second)
            << report << " names " << field.name << " twice";
        if (const auto* text = std::get_if<std::string>(&field.value)) {
            EXPECT_LE(text->size(), reply.size() + 16) << report << ' ' << field.name;
        }
    }
}

TEST(CardReportsTest, EveryBuilderTakesAnyReply) {
    const std::string stamp = testing::kStamp;
    const std::string replies[] = {
        "",
        "A",
        "AA",
        "AA0001",
        "AA000100",
        "AA00010001BB",
        "AA00FF00" + std::string(480, 'F'),
        "ZZZZZZZZZZZZZZZZ",
    };
    std::set<std::string_view> names;
    for (const FamilyReports& family : cardFamilyReports()) {
        EXPECT_FALSE(family.reports.empty()) << family.family;
        for (const NamedReport& report : family.reports) {
            EXPECT_TRUE(names.insert(report.name).second) << "two reports named " << report.name;
            for (const std::string& reply : replies) {
                const std::vector<std::string> lines = report.build(reply, stamp);
                ASSERT_FALSE(lines.empty()) << report.name << ' ' << reply;
                EXPECT_NE(lines.front().find(stamp), std::string::npos)
                    << report.name << ' ' << reply;
                if (report.fields) {
                    checkFields(report.fields(reply), reply, report.name);
                }
            }
        }
    }
}

}  // namespace
}  // namespace rfid
