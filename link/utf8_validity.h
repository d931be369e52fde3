#pragma once
// Whether bytes are UTF-8: overlong forms, surrogates and code points above U+10FFFF are not.

#include <string_view>

namespace rfid {

bool isValidUtf8(std::string_view bytes);

}  // namespace rfid
