#pragma once
// Reading a file that is small by nature (a key list, a card dump) without holding more of it
// than its largest allowed size: whatever the path names, even a device that never ends.

#include <cstddef>
#include <optional>
#include <string>

namespace rfid::cli {

struct SmallFile {
    std::optional<std::string> content;  // at most `most` + 1 bytes: one more tells "too big"
    std::string error;                   // "cannot read PATH: reason" when content is empty
};

SmallFile readSmallFile(const std::string& path, std::size_t most);

}  // namespace rfid::cli
