#include "cards/common/ranges.h"

#include <cstdint>

#include "link/hex_text.h"

namespace rfid::cards {

std::string numberText(int number) {
    return hexByte(static_cast<std::uint8_t>(number));
}

std::string ranges(std::string_view noun, const std::vector<int>& numbers) {
    return ranges(noun, numbers, numberText);
}

std::string ranges(std::string_view noun, const std::vector<int>& numbers,
                   const std::function<std::string(int)>& written) {
    std::string text;
    for (std::size_t i = 0; i < numbers.size();) {
        std::size_t last = i;
        while (last + 1 < numbers.size() && numbers[last + 1] == numbers[last] + 1) {
            ++last;
        }
        text += text.empty() ? "" : ", ";
        text += written(numbers[i]);
        if (last > i) {
            text += "-" + written(numbers[last]);
        }
        i = last + 1;
    }
    return std::string(noun) + (numbers.size() == 1 ? " " : "s ") + text;
}

}  // namespace rfid::cards
