#include "cards/iso15693/detect.h"

#include <algorithm>

#include "cards/iso15693/iso15693_commands.h"
#include "cards/iso15693/manufacturers.h"
#include "cards/iso15693/system_information.h"
#include "cards/iso15693/uid_rule.h"
#include "link/hex_text.h"
#include "link/reply.h"

namespace rfid::iso15693 {
namespace {

// The inventory records one reply frame holds.
constexpr std::size_t kMostRecords = 23;

void addSystemInformation(cards::CardLink& link, cards::DetectedCard& tag) {
    const std::string air = bytesToHex(std::vector<std::uint8_t>(tag.uid.rbegin(), tag.uid.rend()));
    const Outcome outcome = link.tell(systemInformation({std::string(kModeUid), air}));
    if (outcome != Outcome::Success) {
        tag.unknowns.push_back("system information: " +
                               (link.stopped()
                                    ? link.stopReason()
                                    : "the tag refused it with " + chars(link.reply(), 9, 10)));
        return;
    }
    const SystemInformationReading reading =
        readSystemInformation(hexToBytes(replyDataToCheck(link.reply(), 0)));
    if (!reading.information) {
        tag.unknowns.push_back("system information: " + reading.error);
        return;
    }
    const SystemInformation& info = *reading.information;
    if (info.icReference) {
        tag.facts.push_back({"IC reference", hexByte(*info.icReference)});
    }
    if (info.blocks > 0) {
        tag.facts.push_back({"blocks", std::to_string(info.blocks)});
        tag.facts.push_back({"block size", std::to_string(info.blockBytes) + " bytes"});
        tag.facts.push_back(
            {"memory", std::to_string(info.blocks * static_cast<int>(info.blockBytes)) + " bytes"});
    } else {
        tag.unknowns.push_back("memory size: the tag's system information does not give it");
    }
    tag.facts.push_back({"AFI", info.afi ? hexByte(*info.afi) : "not given by the tag"});
    tag.facts.push_back({"DSFID", info.dsfid ? hexByte(*info.dsfid) : "not given by the tag"});
}

}  // namespace

TagsDetected detectTags(cards::CardLink& link) {
    TagsDetected found;
    const Outcome outcome = link.tell(inventory());
    if (outcome != Outcome::Success) {
        if (link.stopped()) {
            found.notes.push_back(link.stopReason());
        } else if (chars(link.reply(), 9, 10) != "83") {
            found.notes.push_back("the inventory was refused with " + chars(link.reply(), 9, 10));
        }
        return found;
    }
    const std::vector<std::string> records = inventoryUids(link.reply());
    std::vector<std::vector<std::uint8_t>> uids;
    for (const std::string& text : records) {
        std::vector<std::uint8_t> uid = hexToBytes(keepHexDigits(text));
        if (std::find(uids.begin(), uids.end(), uid) == uids.end()) {
            uids.push_back(std::move(uid));
        }
    }
    if (records.size() >= kMostRecords) {
        found.notes.push_back("the inventory's reply holds at most " +
                              std::to_string(kMostRecords) + " tags: more may be in the field");
    }
    for (const std::vector<std::uint8_t>& uid : uids) {
        cards::DetectedCard tag;
        tag.family = "iso15693";
        tag.kind = "ISO15693";
        tag.uid = uid;
        tag.uidText = spacedHex(uid);
        tag.facts.push_back({"IC manufacturer", manufacturerText(uid[1])});
        addSystemInformation(link, tag);
        tag.unknowns.push_back(
            "AFI and DSFID lock states: no command reads them without writing to the tag");
        found.tags.push_back(std::move(tag));
        if (link.stopped()) {
            break;
        }
    }
    return found;
}

}  // namespace rfid::iso15693
