#include "cards/common/unit_label.h"

#include "cards/common/ranges.h"

namespace rfid::cards {

std::string pageLabel(int page) {
    const std::string digits = std::to_string(page);
    return digits.size() < 2 ? "0" + digits : digits;
}

std::string unitLabel(const ImageShape& shape, int unit) {
    return shape.unit == "page" ? pageLabel(unit) : numberText(unit);
}

std::string unitRanges(const ImageShape& shape, const std::vector<int>& units) {
    return ranges(shape.unit, units, [&shape](int unit) { return unitLabel(shape, unit); });
}

}  // namespace rfid::cards
