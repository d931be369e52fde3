#include "cards/card_reports.h"

#include "cards/mifare/mifare_commands.h"
#include "cards/typeb/send_data.h"
#include "cards/typeb/typeb_commands.h"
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
        {"typeb",
         {
             {"cardRequestReport", typeb::cardRequestReport},
             {"resetReport", typeb::resetReport},
             {"identityCardReport", typeb::identityCardReport},
             {"sendDataReport", typeb::sendDataReport},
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
