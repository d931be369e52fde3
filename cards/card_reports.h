#pragma once
// Every card family's report builders by name: the one list that tests and the fuzz target of
// the reports walk. A family adds one entry.

#include <string>
#include <string_view>
#include <vector>

namespace rfid {

using ReportBuilder = std::vector<std::string> (*)(std::string_view reply, std::string_view stamp);

struct NamedReport {
    std::string_view name;
    ReportBuilder build;
};

struct FamilyReports {
    std::string_view family;
    std::vector<NamedReport> reports;
};

const std::vector<FamilyReports>& cardFamilyReports();

}  // namespace rfid
