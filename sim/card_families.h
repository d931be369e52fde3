#pragma once
// The card families the simulated reader can hold in its field, by the name a field
// description gives them.

#include "sim/field.h"

namespace rfid::sim {

const CardFamilies& cardFamilies();

}  // namespace rfid::sim
