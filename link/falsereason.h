#pragma once

#include <string>
#include <string_view>

namespace rfid {

// The reader's error code (two hex digits, compared exactly, case included) as the text the
// log shows; codes without an entry give the empty text.
std::string falsereason(std::string_view code);

}  // namespace rfid
