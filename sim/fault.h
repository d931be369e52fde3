#pragma once
// Faults the simulator can inject into exchanges, so that the program's handling of a bad link
// can be exercised without bad hardware.

#include <cstdint>
#include <optional>

#include "sim/control.h"
#include "sim/reply.h"

namespace rfid::sim {

enum class Fault : int {
    None = RFIDSIM_FAULT_NONE,
    NoReply = RFIDSIM_FAULT_NO_REPLY,
    WriteFailure = RFIDSIM_FAULT_WRITE_FAILURE,
    DamagedStatus = RFIDSIM_FAULT_DAMAGED_STATUS,
    ShortReply = RFIDSIM_FAULT_SHORT_REPLY,
    Overlong = RFIDSIM_FAULT_OVERLONG,
    ErrorCode = RFIDSIM_FAULT_ERROR_CODE,
};

// The fault for a number from the control interface, or nothing for an unknown number.
std::optional<Fault> faultFromNumber(int number);

// What arrives of `reply` when `fault` hits it on the way back. Faults that do not touch the
// reply's bytes leave it as it is.
Bytes damageReply(Fault fault, Bytes reply);

}  // namespace rfid::sim
