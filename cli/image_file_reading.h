#pragma once
// A restore's card image, read from the file the command line names: its format by the
// extension, its size bounded by the largest image the family's shapes allow.

#include <optional>
#include <span>
#include <string>

#include "cards/common/card_image.h"

namespace rfid::cli {

// The image in `path`; nullopt after saying on standard error why the file is no image of
// these shapes (nothing has been written to a card then).
std::optional<cards::CardImage> readImageFile(const std::string& path,
                                              std::span<const cards::ImageShape> shapes);

}  // namespace rfid::cli
