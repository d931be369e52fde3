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
             {"readBlocksReport", mifare::readBlocksReport, mifare::readBlocksFields},
             {"writeBlocksReport", mifare::writeBlocksReport, mifare::cardNumberFields},
             {"initialiseValueReport", mifare::initialiseValueReport, mifare::cardNumberFields},
             {"valueChangeReport", mifare::valueChangeReport, mifare::valueChangeFields},
             {"cardNumberReport", mifare::cardNumberReport, mifare::cardNumberReadFields},
         }},
        {"typeb",
         {
             {"cardRequestReport", typeb::cardRequestReport, typeb::cardRequestFields},
             {"resetReport", typeb::resetReport, typeb::resetFields},
             {"identityCardReport", typeb::identityCardReport, typeb::identityCardFields},
             {"sendDataReport", typeb::sendDataReport, typeb::sendDataFields},
         }},
        {"ultralight",
         {
             {"serialNumberReport", ultralight::serialNumberReport, ultralight::cardNumberFields},
             {"readPagesReport", ultralight::readPagesReport, ultralight::readPagesFields},
             {"writePageReport", ultralight::writePageReport, ultralight::cardNumberFields},
         }},
        {"iso15693",
         {
             {"iso15693::inventoryReport", iso15693::inventoryReport, iso15693::inventoryFields},
             {"iso15693::readBlocksReport", iso15693::readBlocksReport, iso15693::readBlocksFields},
             {"iso15693::writeBlocksReport", iso15693::writeBlocksReport},
             {"iso15693::lockBlockReport", iso15693::lockBlockReport},
             {"iso15693::selectCardReport", iso15693::selectCardReport},
             {"iso15693::writeAfiReport", iso15693::writeAfiReport},
             {"iso15693::lockAfiReport", iso15693::lockAfiReport},
             {"iso15693::writeDsfidReport", iso15693::writeDsfidReport},
             {"iso15693::lockDsfidReport", iso15693::lockDsfidReport},
             {"iso15693::systemInformationReport", iso15693::systemInformationReport,
              iso15693::systemInformationFields},
             {"iso15693::securityStatusReport", iso15693::securityStatusReport,
              iso15693::securityStatusFields},
         }},
    };
    return families;
}

}  // namespace rfid
