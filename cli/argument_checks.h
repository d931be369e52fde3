#pragma once
// Arguments that stand for bytes of a frame or for counts, checked before anything is sent.
// rfidctl is ours: it pads a one-digit byte ("4" is sent as 04) and refuses what is no byte,
// where the window sends a field as typed and lets the reader judge it.

#include <CLI/CLI.hpp>
#include <cstddef>
#include <string>

namespace rfid::cli {

// One byte in hex, one or two digits, given as two: a transform, "4" becomes "04".
CLI::Validator oneByte();

// A whole decimal number from `least` to `most`, blanks around it dropped: a transform, "4 "
// becomes "4".
CLI::Validator wholeNumberIn(int least, int most);

// Exactly `count` bytes in hex, blanks allowed between the digits; kept as typed.
CLI::Validator hexBytes(std::size_t count);

// The same check for words joined after parsing (a value given in one word or several):
// throws a ValidationError naming `name`.
void checkHexBytes(const std::string& name, const std::string& text, std::size_t count);

// Bytes typed for a command that carries `others` bytes besides them (its command byte, a count
// byte): what would not fit one command is refused before anything is sent, so that a batch
// holding it sends nothing. Throws a ValidationError naming `name` and `what` ("the data").
void checkFitsCommand(const std::string& name, const std::string& what, const std::string& text,
                      std::size_t others);

// A whole number option of at least `least`: "--repeat must be 1 or more".
CLI::Option* addCountOption(CLI::App& app, const std::string& name, int& target, int least,
                            const std::string& help);

}  // namespace rfid::cli
