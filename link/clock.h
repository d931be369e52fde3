#pragma once

#include <cstdint>

#include "link/time_stamp.h"

namespace rfid {

// Millisecond ticks for the waits and local time for the stamps; tests pass a fake.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::int64_t tickMs() const = 0;
    virtual LocalTime localTime() const = 0;
};

class SystemClock final : public Clock {
public:
    std::int64_t tickMs() const override;
    LocalTime localTime() const override;
};

}  // namespace rfid
