/*
 * Uses the number only to accept or reject the field's content; accepted text goes back exactly as
 * typed.
 */
#include "settings/wait_time.h"

#include "link/whole_number.h"

namespace rfid {

std::string waitTimeText(std::string_view text) {
    const std::optional<int> value = readWholeNumber(text);
    if (!value || *value < 0) {
        return std::string(kDefaultWaitTime);
    }
    return std::string(text);
}

}  // namespace rfid
