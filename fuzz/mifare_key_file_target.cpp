// The key file of rfidctl mifare dump and restore: any text is read into keys or refused with a
// short error that names a line and quotes nothing of the file.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "cards/mifare/key_file.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const rfid::mifare::KeyList list = rfid::mifare::parseKeyFile(text);
    if (!list.error.empty()) {
        FUZZ_CHECK(list.keys.empty());
        FUZZ_CHECK(list.error.size() < 100);
        FUZZ_CHECK(list.error.starts_with("line ") || list.error == "holds no key" ||
                   list.error.starts_with("larger than"));
        return 0;
    }
    FUZZ_CHECK(!list.keys.empty());
    // Every key has its own line of at least 12 characters.
    FUZZ_CHECK(list.keys.size() <= size / 12);
    for (auto key = list.keys.begin(); key != list.keys.end(); ++key) {
        FUZZ_CHECK(std::find(key + 1, list.keys.end(), *key) == list.keys.end());
    }
    return 0;
}
