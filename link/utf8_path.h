#pragma once
// File names travel through the program as UTF-8 text (command line, batch lines, field files).
// A std::filesystem::path built from a std::string reads it in the system's narrow code page,
// which on Windows is not UTF-8: these convert explicitly, on every system alike.

#include <filesystem>
#include <string>
#include <string_view>

namespace rfid {

std::filesystem::path pathFromUtf8(std::string_view text);
std::string utf8FromPath(const std::filesystem::path& path);

}  // namespace rfid
