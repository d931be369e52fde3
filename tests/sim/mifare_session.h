#pragma once
// Mifare cards on the simulated reader library: command texts as the S50/S70 page builds them,
// and a session that loads a field and answers each command with the reply's status and data.

#include <string>

#include "link/hex_text.h"
#include "reply_body.h"
#include "sim_session.h"

namespace rfid::testing {

// Mode byte: bit 0 "All" (WUPA), bit 1 key B.
inline constexpr int kIdleKeyA = 0x00;
inline constexpr int kAllKeyA = 0x01;
inline constexpr int kIdleKeyB = 0x02;

inline const std::string kFreshKey = "FFFFFFFFFFFF";

inline std::string byteText(int value) {
    return hexByte(static_cast<std::uint8_t>(value));
}

inline std::string readBlocks(int mode, int start, int count, const std::string& key) {
    return "20" + byteText(mode) + byteText(count) + byteText(start) + key;
}

// `data` holds 16 bytes (32 digits) for each block.
inline std::string writeBlocks(int mode, int start, const std::string& key,
                               const std::string& data) {
    const auto count = static_cast<int>(keepHexDigits(data).size() / 32);
    return "21" + byteText(mode) + byteText(count) + byteText(start) + key + data;
}

inline std::string initialiseValue(int mode, int sector, const std::string& key,
                                   const std::string& value) {
    return "22" + byteText(mode) + byteText(sector) + key + value;
}

inline std::string decrement(int mode, int sector, const std::string& key,
                             const std::string& value) {
    return "23" + byteText(mode) + byteText(sector) + key + value;
}

inline std::string increment(int mode, int sector, const std::string& key,
                             const std::string& value) {
    return "24" + byteText(mode) + byteText(sector) + key + value;
}

class MifareSession : public SimSession {
protected:
    void load(const std::string& json) { ASSERT_EQ(control.loadField(json), "") << json; }

    // Status and data of the reply ("00 | UID | data"), compact.
    std::string send(const std::string& command) {
        run(command);
        return replyBody(session.ReceivedHex);
    }
};

}  // namespace rfid::testing
