#include "cards/card_reports.h"

#include "cards/mifare/mifare_commands.h"
#include "cards/ultralight/ultralight_commands.h"

namespace rfid {

const std::vector<FamilyReports>& cardFamilyReports() {
    static const std::vector<FamilyReports> families = {
        {"mifare",
         {
             {"readBlocksReport", mifare::readBlocksReport},
             {"writeBlocksReport", mifare::writeBlocksReport},
             {"initialiseValueReport", mifare::initialiseValueReport},
             {"valueChangeReport", mifare::valueChangeReport},
             {"cardNumberReport", mifare::cardNumberReport},
         }},
        {"ultralight",
         {
             {"serialNumberReport", ultralight::serialNumberReport},
             {"readPagesReport", ultralight::readPagesReport},
             {"writePageReport", ultralight::writePageReport},
         }},
    };
    return families;
}

}  // namespace rfid
