#pragma once
// The moment a dump was made, as card images record it: "2026-12-15T22:47:06Z".

#include <chrono>
#include <string>

namespace rfid::cli {

std::string utcStamp(std::chrono::system_clock::time_point now);

}  // namespace rfid::cli
