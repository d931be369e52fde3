#include "cards/mifare/access_conditions.h"

#include "cards/mifare/trailer_guard.h"

namespace rfid::mifare {
namespace {

enum class Keys : std::uint8_t { Never, A, B, AB };

const char* words(Keys keys) {
    switch (keys) {
        case Keys::Never:
            return "never";
        case Keys::A:
            return "key A";
        case Keys::B:
            return "key B";
        case Keys::AB:
            return "key A or B";
    }
    return "never";
}

using enum Keys;

// By code: read, write, increment, decrement/transfer/restore.
constexpr std::array<std::array<Keys, 4>, 8> kDataRights = {{
    {AB, AB, AB, AB},              // 000 transport configuration
    {AB, Never, Never, AB},        // 001 value block that can only be decremented
    {AB, Never, Never, Never},     // 010 read only
    {B, B, Never, Never},          // 011
    {AB, B, Never, Never},         // 100
    {B, Never, Never, Never},      // 101
    {AB, B, B, AB},                // 110 value block
    {Never, Never, Never, Never},  // 111
}};

// By code: key A read and write, access bits read and write, key B read and write.
constexpr std::array<std::array<Keys, 6>, 8> kTrailerRights = {{
    {Never, A, A, Never, A, A},               // 000
    {Never, A, A, A, A, A},                   // 001 transport configuration
    {Never, Never, A, Never, A, Never},       // 010
    {Never, B, AB, B, Never, B},              // 011
    {Never, B, AB, Never, Never, B},          // 100
    {Never, Never, AB, B, Never, Never},      // 101
    {Never, Never, AB, Never, Never, Never},  // 110
    {Never, Never, AB, Never, Never, Never},  // 111
}};

int bit(std::uint8_t byte, int position) {
    return (byte >> position) & 1;
}

std::string groupNames(int faultyBits) {
    std::string names;
    for (int group = 0; group < 4; ++group) {
        if (bit(static_cast<std::uint8_t>(faultyBits), group) != 0) {
            names += names.empty() ? "" : ", ";
            names += group == static_cast<int>(kTrailerGroup)
                         ? std::string("the trailer")
                         : "data group " + std::to_string(group);
        }
    }
    return names;
}

}  // namespace

std::optional<AccessCodes> accessCodes(std::span<const std::uint8_t, 3> access) {
    if (!accessBytesWellFormed(access)) {
        return std::nullopt;
    }
    AccessCodes codes{};
    for (int group = 0; group < 4; ++group) {
        const int c1 = bit(access[1], 4 + group);
        const int c2 = bit(access[2], group);
        const int c3 = bit(access[2], 4 + group);
        codes[static_cast<std::size_t>(group)] = static_cast<AccessCode>(c1 << 2 | c2 << 1 | c3);
    }
    return codes;
}

std::vector<std::string> accessByteFaults(std::span<const std::uint8_t, 3> access) {
    struct Copy {
        const char* name;
        int plain;
        int inverse;
    };
    const Copy copies[] = {
        {"C1 (byte 7, high half)", access[1] >> 4, access[0] & 0x0F},
        {"C2 (byte 8, low half)", access[2] & 0x0F, access[0] >> 4},
        {"C3 (byte 8, high half)", access[2] >> 4, access[1] & 0x0F},
    };
    std::vector<std::string> faults;
    for (const Copy& copy : copies) {
        // Where a bit equals its would-be inverse, the copies disagree.
        const int faulty = ~(copy.plain ^ copy.inverse) & 0x0F;
        if (faulty != 0) {
            faults.push_back(std::string(copy.name) + " does not match its inverted copy for " +
                             groupNames(faulty));
        }
    }
    return faults;
}

std::string codeBits(AccessCode code) {
    return {static_cast<char>('0' + bit(code, 2)), static_cast<char>('0' + bit(code, 1)),
            static_cast<char>('0' + bit(code, 0))};
}

std::string dataBlockRights(AccessCode code) {
    const auto& rights = kDataRights[code & 7];
    return std::string("read ") + words(rights[0]) + ", write " + words(rights[1]) +
           ", increment " + words(rights[2]) + ", decrement/transfer/restore " + words(rights[3]);
}

std::string trailerRights(AccessCode code) {
    const auto& rights = kTrailerRights[code & 7];
    return std::string("key A read ") + words(rights[0]) + ", write " + words(rights[1]) +
           "; access bits read " + words(rights[2]) + ", write " + words(rights[3]) +
           "; key B read " + words(rights[4]) + ", write " + words(rights[5]);
}

bool keyBReadable(AccessCode trailerCode) {
    return kTrailerRights[trailerCode & 7][4] != Never;
}

}  // namespace rfid::mifare
