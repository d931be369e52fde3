/*
 * Walks a HID report descriptor item by item and adds up the bits of its unnumbered Output items.
 * Global items set the size, count and report ID that later Output items use, and Push and Pop
 * save and restore the three together. A truncated item, a Pop without a Push or a total of zero
 * bits gives no result.
 */
#include "usbhid/report_descriptor.h"

#include <vector>

namespace rfid::hid {
namespace {

enum ItemType : std::uint8_t { kMain = 0, kGlobal = 1 };
enum MainTag : std::uint8_t { kOutput = 0x9 };
enum GlobalTag : std::uint8_t {
    kReportSize = 0x7,
    kReportId = 0x8,
    kReportCount = 0x9,
    kPush = 0xA,
    kPop = 0xB
};
constexpr std::uint8_t kLongItemPrefix = 0xFE;

struct GlobalState {
    std::uint32_t reportSize = 0;
    std::uint32_t reportCount = 0;
    std::uint32_t reportId = 0;
};

}  // namespace

std::optional<std::size_t> outputReportBytes(std::span<const std::uint8_t> descriptor) {
    GlobalState state;
    std::vector<GlobalState> stack;
    std::uint64_t unnumberedBits = 0;
    std::size_t at = 0;
    while (at < descriptor.size()) {
        const std::uint8_t prefix = descriptor[at];
        if (prefix == kLongItemPrefix) {
            // A long item takes 3 + n bytes, with n in its second byte; the first test makes sure
            // that byte exists before it is read.
            if (at + 1 >= descriptor.size() || at + 3 + descriptor[at + 1] > descriptor.size()) {
                return std::nullopt;
            }
            at += 3 + descriptor[at + 1];
            continue;
        }
        // The low two bits code 0, 1, 2 or 4 data bytes. Prefix 0x95 splits into length 1, type 1
        // (global) and tag 9, a Report Count.
        const std::size_t dataBytes = (prefix & 3) == 3 ? 4 : (prefix & 3);
        if (at + 1 + dataBytes > descriptor.size()) {
            return std::nullopt;
        }
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < dataBytes; ++i) {
            // Data is little-endian: the bytes 0x00 0x01 give 256.
            value |= static_cast<std::uint32_t>(descriptor[at + 1 + i]) << (8 * i);
        }
        at += 1 + dataBytes;

        const auto type = static_cast<std::uint8_t>((prefix >> 2) & 3);
        const auto tag = static_cast<std::uint8_t>(prefix >> 4);
        if (type == kMain && tag == kOutput && state.reportId == 0) {
            // Widened before multiplying, since the product of two 32-bit values can exceed 32
            // bits.
            unnumberedBits += static_cast<std::uint64_t>(state.reportSize) * state.reportCount;
        } else if (type == kGlobal) {
            switch (tag) {
                case kReportSize:
                    state.reportSize = value;
                    break;
                case kReportCount:
                    state.reportCount = value;
                    break;
                case kReportId:
                    state.reportId = value;
                    break;
                case kPush:
                    stack.push_back(state);
                    break;
                case kPop:
                    if (stack.empty()) {
                        return std::nullopt;
                    }
                    state = stack.back();
                    stack.pop_back();
                    break;
                default:
                    break;
            }
        }
    }
    if (unnumberedBits == 0) {
        return std::nullopt;
    }
    // Rounds up to whole bytes: 9 bits give (9 + 7) / 8 = 2.
    return static_cast<std::size_t>((unnumberedBits + 7) / 8);
}

}  // namespace rfid::hid
