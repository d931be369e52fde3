#include "cards/card_detection.h"

namespace rfid::cards {

Detection detectCards(Session&, const DetectRequest&) {
    return {};
}

}  // namespace rfid::cards
