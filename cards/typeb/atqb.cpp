#include "cards/typeb/atqb.h"

#include <array>
#include <cstdio>

#include "link/hex_text.h"
#include "link/reply.h"

namespace rfid::typeb {
namespace {

constexpr std::uint8_t kAtqbStart = 0x50;
constexpr std::size_t kShortestAtqb = 12;
constexpr std::size_t kLongestAtqb = 13;

// Frame sizes by code; codes above C are reserved.
constexpr std::array<int, 13> kFrameSizes = {16,  24,  32,  40,   48,   64,  96,
                                             128, 256, 512, 1024, 2048, 4096};

// One elementary time unit of the frame waiting time: 256 * 16 carrier periods at 13.56 MHz.
constexpr double kFwtUnitMs = 256.0 * 16.0 / 13'560'000.0 * 1000.0;

std::string spaced(std::span<const std::uint8_t> bytes) {
    return spacedHex(bytes);
}

std::string bitRates(std::uint8_t rates) {
    if (rates == 0x00) {
        return "bit rates: 106 kbit/s only, both ways";
    }
    std::string line = "bit rates: 106 kbit/s";
    const auto direction = [&](const char* name, std::uint8_t b212, std::uint8_t b424,
                               std::uint8_t b848) {
        line += std::string("; ") + name + " also";
        bool any = false;
        for (const auto& [bit, speed] :
             {std::pair{b212, "212"}, std::pair{b424, "424"}, std::pair{b848, "848"}}) {
            if ((rates & bit) != 0) {
                line += std::string(any ? "," : "") + " " + speed;
                any = true;
            }
        }
        line += any ? " kbit/s" : " nothing";
    };
    direction("card to reader", 0x10, 0x20, 0x40);
    direction("reader to card", 0x01, 0x02, 0x04);
    if ((rates & 0x80) != 0) {
        line += "; the same rate both ways";
    }
    if ((rates & 0x08) != 0) {
        line += "; reserved bit 4 set";
    }
    return line;
}

std::string frameSize(std::uint8_t code) {
    if (code < kFrameSizes.size()) {
        return "maximum frame size: " + std::to_string(kFrameSizes[code]) + " bytes (code " +
               hexByte(code).substr(1) + ")";
    }
    return "maximum frame size: reserved code " + hexByte(code).substr(1);
}

std::string protocolType(std::uint8_t type) {
    const std::string code = " (" + hexByte(type).substr(1) + ")";
    return std::string("protocol type: ") +
           ((type & 0x01) != 0 ? "ISO/IEC 14443-4" : "not ISO/IEC 14443-4") + code;
}

std::string waitingTime(std::uint8_t fwi) {
    if (fwi == 15) {
        return "FWI: 15, reserved";
    }
    char ms[32];
    std::snprintf(ms, sizeof ms, "%.1f", kFwtUnitMs * static_cast<double>(1u << fwi));
    return "FWI: " + std::to_string(fwi) + " (frame waiting time " + ms + " ms)";
}

std::string options(std::uint8_t byte) {
    const unsigned adc = (byte >> 2) & 0x03;
    std::string line = "options: application data ";
    line += adc == 1   ? "coded as AFI, CRC_B of the AIDs, applications"
            : adc == 0 ? "proprietary"
                       : "in a reserved coding";
    line += (byte & 0x01) != 0 ? "; CID supported" : "; no CID";
    line += (byte & 0x02) != 0 ? "; NAD supported" : "; no NAD";
    return line;
}

}  // namespace

AtqbWords atqbWords(std::span<const std::uint8_t> atqb) {
    if (atqb.size() < kShortestAtqb || atqb.size() > kLongestAtqb) {
        return {{}, "an ATQB is 12 or 13 bytes; " + std::to_string(atqb.size()) + " were received"};
    }
    if (atqb[0] != kAtqbStart) {
        return {{}, "an ATQB starts with 50; this starts with " + hexByte(atqb[0])};
    }
    const std::span<const std::uint8_t> application = atqb.subspan(5, 4);
    const std::span<const std::uint8_t> protocol = atqb.subspan(9);
    AtqbWords words;
    words.lines = {
        "PUPI: " + spaced(atqb.subspan(1, 4)),
        "application data: " + spaced(application) + " (AFI " + hexByte(application[0]) +
            (application[0] == 0 ? ", every family" : "") + ")",
        bitRates(protocol[0]),
        frameSize(static_cast<std::uint8_t>(protocol[1] >> 4)),
        protocolType(static_cast<std::uint8_t>(protocol[1] & 0x0F)),
        waitingTime(static_cast<std::uint8_t>(protocol[2] >> 4)),
        options(protocol[2]),
    };
    if (protocol.size() > 3) {
        words.lines.push_back("extended byte: " + hexByte(protocol[3]));
    }
    return words;
}

AtqbWords requestReplyWords(std::string_view reply) {
    const std::vector<std::uint8_t> data = hexToBytes(replyDataToCheck(reply, 0));
    if (data.empty()) {
        return {{}, "the reply holds no data"};
    }
    const std::span<const std::uint8_t> after = std::span(data).subspan(1);
    if (data[0] != after.size()) {
        return {{},
                "the length byte says " + std::to_string(data[0]) + " bytes, the reply holds " +
                    std::to_string(after.size())};
    }
    return atqbWords(after);
}

}  // namespace rfid::typeb
