#pragma once
// Every card family's report builders by name: the one list that tests and the fuzz target of
// the reports walk. A family adds one entry.

#include <string>
#include <string_view>
#include <vector>

#include "link/operation.h"

namespace rfid {

using ReportBuilder = std::vector<std::string> (*)(std::string_view reply, std::string_view stamp);

// The same reply's fields by name, where the report shows any.
using FieldsBuilder = std::vector<ReplyField> (*)(std::string_view reply);

struct NamedReport {
    std::string_view name;
    ReportBuilder build;
    FieldsBuilder fields = nullptr;
};

struct FamilyReports {
    std::string_view family;
    std::vector<NamedReport> reports;
};

const std::vector<FamilyReports>& cardFamilyReports();

}  // namespace rfid
