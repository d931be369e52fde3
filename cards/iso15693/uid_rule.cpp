#include "cards/iso15693/uid_rule.h"

namespace rfid::iso15693 {

std::vector<std::string> flagModeEntries() {
    return {std::string(kModeTi), std::string(kModePhilips), std::string(kModeUid),
            std::string(kModeOther)};
}

std::string flagByte(std::string_view mode) {
    if (mode == kModeTi) {
        return "42";
    }
    if (mode == kModePhilips) {
        return "02";
    }
    if (mode == kModeUid) {
        return "22";
    }
    if (mode == kModeOther) {
        return "52";
    }
    return {};
}

std::string commandText(std::string_view command, std::string_view mode,
                        const std::vector<std::string_view>& parameters, std::string_view uid,
                        UidPlace place, std::string_view data) {
    const std::string flag = flagByte(mode);
    std::string text = std::string(command) + flag;
    for (const std::string_view parameter : parameters) {
        text += parameter;
    }
    if (place == UidPlace::Always || (place == UidPlace::IfAddressed && flag == "22")) {
        text += uid;
    }
    text += data;
    return text;
}

}  // namespace rfid::iso15693
