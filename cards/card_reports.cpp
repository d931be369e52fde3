#include "cards/card_reports.h"

#include "cards/iso15693/iso15693_commands.h"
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
        {"iso15693",
         {
             {"iso15693::inventoryReport", iso15693::inventoryReport},
             {"iso15693::readBlocksReport", iso15693::readBlocksReport},
             {"iso15693::writeBlocksReport", iso15693::writeBlocksReport},
             {"iso15693::lockBlockReport", iso15693::lockBlockReport},
             {"iso15693::selectCardReport", iso15693::selectCardReport},
             {"iso15693::writeAfiReport", iso15693::writeAfiReport},
             {"iso15693::lockAfiReport", iso15693::lockAfiReport},
             {"iso15693::writeDsfidReport", iso15693::writeDsfidReport},
             {"iso15693::lockDsfidReport", iso15693::lockDsfidReport},
             {"iso15693::systemInformationReport", iso15693::systemInformationReport},
             {"iso15693::securityStatusReport", iso15693::securityStatusReport},
         }},
    };
    return families;
}

}  // namespace rfid
