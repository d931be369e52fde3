/*
 * Maps control-interface numbers to faults and applies those that alter a reply's bytes.
 */
#include "sim/fault.h"

#include "sim/wire.h"

namespace rfid::sim {
namespace {

constexpr std::uint8_t kDamagedStatus = 0x02;
constexpr std::uint8_t kOverlongLength = 0xFF;

}  // namespace

std::optional<Fault> faultFromNumber(int number) {
    switch (number) {
        case RFIDSIM_FAULT_NONE:
        case RFIDSIM_FAULT_NO_REPLY:
        case RFIDSIM_FAULT_WRITE_FAILURE:
        case RFIDSIM_FAULT_DAMAGED_STATUS:
        case RFIDSIM_FAULT_SHORT_REPLY:
        case RFIDSIM_FAULT_OVERLONG:
        case RFIDSIM_FAULT_ERROR_CODE:
            // The cast holds because each enumerator takes its value from the same macro as the
            // case label.
            return static_cast<Fault>(number);
        default:
            return std::nullopt;
    }
}

// The reply must already reach past its length and status bytes, which are indexed without a
// check.
Bytes damageReply(Fault fault, Bytes reply) {
    switch (fault) {
        case Fault::DamagedStatus:
            // Garbled on the line: the check byte no longer matches.
            reply[kStatusOffset] = kDamagedStatus;
            break;
        case Fault::ShortReply:
            // Keeps everything up to and including the status byte and drops the rest.
            reply.resize(kStatusOffset + 1);
            break;
        case Fault::Overlong:
            reply[kLengthOffset] = kOverlongLength;
            break;
        default:
            break;
    }
    return reply;
}

}  // namespace rfid::sim
