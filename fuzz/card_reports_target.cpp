// Every card family's report builders over any reply text: none may fail, each report starts
// with its stamped line, and no line or named field carries more of the reply than the reply
// holds.

#include <string>
#include <variant>

#include "cards/card_reports.h"
#include "fuzz/fuzz_check.h"

namespace {

constexpr const char* kStamp = "02:07:09 PM";
// The longest fixed text of a report line, with the stamp and the line break.
constexpr std::size_t kLongestText = 96;
// The longest word a field adds of its own ("several", a value's decimal digits).
constexpr std::size_t kLongestFieldText = 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string reply(reinterpret_cast<const char*>(data), size);
    for (const rfid::FamilyReports& family : rfid::cardFamilyReports()) {
        for (const rfid::NamedReport& report : family.reports) {
            const std::vector<std::string> lines = report.build(reply, kStamp);
            FUZZ_CHECK(!lines.empty());
            FUZZ_CHECK(lines.front().find(kStamp) != std::string::npos);
            for (const std::string& line : lines) {
                FUZZ_CHECK(line.size() <= reply.size() + kLongestText);
            }
            if (report.fields != nullptr) {
                for (const rfid::ReplyField& field : report.fields(reply)) {
                    if (const auto* text = std::get_if<std::string>(&field.value)) {
                        FUZZ_CHECK(text->size() <= reply.size() + kLongestFieldText);
                    } else {
                        for (const std::string& item :
                             std::get<std::vector<std::string>>(field.value)) {
                            FUZZ_CHECK(item.size() <= reply.size() + kLongestFieldText);
                        }
                    }
                }
            }
        }
    }
    return 0;
}
