#pragma once
// An environment variable's value as UTF-8 text. On Windows the narrow getenv gives it in the
// ANSI code page, which cannot hold every file name; the system's UTF-16 copy can.

#include <optional>
#include <string>

namespace rfid {

// Nullopt when `name` (ASCII) is not set.
std::optional<std::string> environmentVariable(const char* name);

}  // namespace rfid
