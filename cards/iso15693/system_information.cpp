#include "cards/iso15693/system_information.h"

namespace rfid::iso15693 {
namespace {

constexpr std::uint8_t kErrorFlag = 0x01;
constexpr std::uint8_t kHasDsfid = 0x01;
constexpr std::uint8_t kHasAfi = 0x02;
constexpr std::uint8_t kHasMemorySize = 0x04;
constexpr std::uint8_t kHasIcReference = 0x08;
constexpr std::size_t kUidBytes = 8;
// The block size's byte keeps the size less one in its low five bits; the rest is reserved.
constexpr std::uint8_t kBlockSizeBits = 0x1F;

}  // namespace

SystemInformationReading readSystemInformation(std::span<const std::uint8_t> data) {
    if (data.size() < 2 + kUidBytes) {
        return {std::nullopt, std::to_string(data.size()) + " bytes, short of the UID"};
    }
    if ((data[0] & kErrorFlag) != 0) {
        return {std::nullopt, "the tag's response flags say it failed"};
    }
    const std::uint8_t flags = data[1];
    SystemInformation info;
    const auto uid = data.subspan(2, kUidBytes);
    info.uid.assign(uid.rbegin(), uid.rend());
    std::size_t at = 2 + kUidBytes;
    // Where the next field of `count` bytes starts, if the reply holds it.
    const auto take = [&](std::size_t count) -> std::optional<std::size_t> {
        if (data.size() - at < count) {
            return std::nullopt;
        }
        at += count;
        return at - count;
    };
    const auto shortOf = [&](const char* field) {
        return SystemInformationReading{std::nullopt, std::to_string(data.size()) +
                                                          " bytes, short of the " + field +
                                                          " its INFO flags announce"};
    };
    if ((flags & kHasDsfid) != 0) {
        const auto place = take(1);
        if (!place) {
            return shortOf("DSFID");
        }
        info.dsfid = data[*place];
    }
    if ((flags & kHasAfi) != 0) {
        const auto place = take(1);
        if (!place) {
            return shortOf("AFI");
        }
        info.afi = data[*place];
    }
    if ((flags & kHasMemorySize) != 0) {
        const auto place = take(2);
        if (!place) {
            return shortOf("memory size");
        }
        info.blocks = data[*place] + 1;
        info.blockBytes = static_cast<std::size_t>(data[*place + 1] & kBlockSizeBits) + 1;
    }
    if ((flags & kHasIcReference) != 0) {
        const auto place = take(1);
        if (!place) {
            return shortOf("IC reference");
        }
        info.icReference = data[*place];
    }
    return {std::move(info), {}};
}

}  // namespace rfid::iso15693
