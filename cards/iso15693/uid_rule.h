#pragma once
// Where a row's UID goes in an ISO15693 command. Every row is the command byte, the flag byte
// and the row's parameters; the UID follows them only when the flag byte is "22" (the Address
// flag), except in the write, where it comes before the data, in the lock, which never carries
// it, and in the select, which always does. The UID goes out as typed: never reversed, never
// checked.

#include <string>
#include <string_view>
#include <vector>

namespace rfid::iso15693 {

// The four flag modes, as the lists show them, and the flag byte each stands for. The entry is
// compared by its exact text; any other text gives no flag byte.
inline constexpr std::string_view kModeTi = "TI";
inline constexpr std::string_view kModePhilips = "Philips";
inline constexpr std::string_view kModeUid = "uid";
inline constexpr std::string_view kModeOther = "Other";
std::vector<std::string> flagModeEntries();
std::string flagByte(std::string_view mode);

enum class UidPlace {
    IfAddressed,  // after the parameters, when the flag byte is "22"
    Never,
    Always,
};

// command (two hex digits) + the mode's flag byte + parameters + the UID by its place + data
// (the write's), joined with nothing between them.
std::string commandText(std::string_view command, std::string_view mode,
                        const std::vector<std::string_view>& parameters, std::string_view uid,
                        UidPlace place = UidPlace::IfAddressed, std::string_view data = {});

}  // namespace rfid::iso15693
