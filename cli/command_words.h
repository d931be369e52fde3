#pragma once
// A batch line cut into the words of a command line, as CLI11 cuts a line it is given whole, in
// time linear in the line: blanks separate words; a word starting with ', " or ` runs to the next
// such quote not preceded by a backslash (\" stands for the quote inside it), and the character
// after the closing quote is dropped; "--name='a b'" is "--name" and "a b"; empty words are
// dropped. CLI11's own cutting copies the rest of the line at every word.

#include <string>
#include <vector>

namespace rfid::cli {

std::vector<std::string> commandWords(std::string line);

}  // namespace rfid::cli
