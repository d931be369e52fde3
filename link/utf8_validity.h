#pragma once
// Whether bytes are UTF-8: overlong forms, surrogates and code points above U+10FFFF are not.

#include <string>
#include <string_view>

namespace rfid {

bool isValidUtf8(std::string_view bytes);

// `bytes` for a message on a terminal or in a dialog: UTF-8 characters as they are, every byte
// that is no part of one and every control character but tab and line feed as \xHH, so that
// text from a file or an argument can neither garble the message nor steer the terminal.
std::string printableText(std::string_view bytes);

}  // namespace rfid
