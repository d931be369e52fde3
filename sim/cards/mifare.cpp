/*
 * Plays the card's side of the Mifare Classic commands on blocks held in memory. A successful
 * authenticate() records one sector and key type; the other commands first pass reaches(), which
 * needs that record, then look up the block's access code and ask the tables in mifare_access
 * whether the key may go on. Refusals go through refuse(), which ends the dialogue, so the reader
 * has to start over before its next access.
 */
#include "sim/cards/mifare.h"

#include <algorithm>
#include <limits>

#include "sim/cards/mifare_access.h"
#include "sim/iso14443a/mifare_value_block.h"

namespace rfid::sim {
namespace {

// Where a trailer keeps its parts.
constexpr std::size_t kKeyAStart = 0;
// A trailer is key A in bytes 0 to 5, the access part in 6 to 9 and key B in 10 to 15.
constexpr std::size_t kAccessStart = 6;
constexpr std::size_t kKeyBStart = 10;
constexpr std::size_t kKeySize = 6;
constexpr std::size_t kAccessSize = 4;  // three access bytes and the general-purpose byte
// A value block repeats its address byte from here to the end of the block; this is the first
// copy.
constexpr std::size_t kAddressByte = 12;

// A sector whose access bytes have gone bad grants nothing.
constexpr AccessCodes kBlocked = {7, 7, 7, 7};

// Uses the same offset in both blocks, so a part stays where it belongs in the trailer.
void copyPart(const MifareBlock& from, MifareBlock& to, std::size_t start, std::size_t size) {
    const auto first = from.begin() + static_cast<std::ptrdiff_t>(start);
    std::copy(first, first + static_cast<std::ptrdiff_t>(size),
              to.begin() + static_cast<std::ptrdiff_t>(start));
}

}  // namespace

// The base class is initialised before the members, so the UID is copied out of block 0 before
// `memory` is moved away. An empty `memory` makes at(0) throw.
MifareCard::MifareCard(Type type, std::size_t uidSize, std::vector<MifareBlock> memory)
    : Iso14443ACard(
          Bytes(memory.at(0).begin(), memory.at(0).begin() + static_cast<std::ptrdiff_t>(uidSize))),
      type_(type),
      memory_(std::move(memory)) {}

std::string_view MifareCard::family() const {
    return type_ == Type::S50 ? "mifare-s50" : "mifare-s70";
}

// Hands the answer back so that callers can end the dialogue and return in one statement.
MifareAnswer MifareCard::refuse(MifareAnswer answer) {
    release();
    return answer;
}

bool MifareCard::isTrailer(std::size_t block) const {
    return block == mifareTrailerOf(mifareSectorOf(block));
}

// True also guarantees that `authenticated_` holds a value, which the callers dereference without
// asking again. After authenticating block 5, blocks 4 to 7 of sector 1 pass and block 8 does not.
bool MifareCard::reaches(std::size_t block) const {
    if (state() != State::Active || !authenticated_ || block >= memory_.size() ||
        mifareSectorOf(block) != authenticated_->sector) {
        return false;
    }
    // A key B that the access bits let be read authenticates, but the card then refuses every
    // memory access.
    return authenticated_->key == KeyType::A ||
           !keyBReadable(accessCode(mifareTrailerOf(authenticated_->sector)));
}

// Decodes the trailer anew on each call, so a trailer write counts from the next command on. Block
// 6 is offset 2 in sector 1 and gets the code of group 2. Undecodable bytes give code 7
// throughout: no data access and no trailer write, though either key may still read the access
// bytes.
std::uint8_t MifareCard::accessCode(std::size_t block) const {
    const std::size_t sector = mifareSectorOf(block);
    const AccessCodes codes = decodeAccess(memory_[mifareTrailerOf(sector)]).value_or(kBlocked);
    return codes[accessGroup(block - mifareFirstBlock(sector), mifareBlocksInSector(sector))];
}

MifareAnswer MifareCard::authenticate(std::size_t block, KeyType type, const MifareKey& key) {
    if (state() != State::Active || block >= memory_.size()) {
        return refuse(MifareAnswer::AuthenticationFailed);
    }
    const std::size_t sector = mifareSectorOf(block);
    const MifareBlock& trailer = memory_[mifareTrailerOf(sector)];
    const std::optional<AccessCodes> codes = decodeAccess(trailer);
    // Checked before the key, so a sector with inconsistent access bytes stays shut even to the
    // right key.
    if (!codes) {
        return refuse(MifareAnswer::AuthenticationFailed);
    }
    const auto stored =
        trailer.begin() + static_cast<std::ptrdiff_t>(type == KeyType::A ? kKeyAStart : kKeyBStart);
    if (!std::equal(key.begin(), key.end(), stored)) {
        return refuse(MifareAnswer::AuthenticationFailed);
    }
    // Replaces any earlier record: only one sector is open at a time.
    authenticated_ = Authentication{sector, type};
    return MifareAnswer::Done;
}

// A refused read leaves `data` untouched. A trailer within reach always answers Done, even if
// every part is masked. With a fresh card and key A, the access part and key B come back and key A
// reads as zeros.
MifareAnswer MifareCard::read(std::size_t block, MifareBlock& data) {
    if (!reaches(block)) {
        return refuse(MifareAnswer::AccessRefused);
    }
    const std::uint8_t code = accessCode(block);
    const KeyType key = authenticated_->key;
    if (isTrailer(block)) {
        // Key A never reads back; the other parts read as zeros where their key may not.
        data.fill(0);
        if (trailerReadAllowed(code, TrailerPart::AccessBytes, key)) {
            copyPart(memory_[block], data, kAccessStart, kAccessSize);
        }
        if (trailerReadAllowed(code, TrailerPart::KeyB, key)) {
            copyPart(memory_[block], data, kKeyBStart, kKeySize);
        }
        return MifareAnswer::Done;
    }
    if (!dataAllowed(code, DataOperation::Read, key)) {
        return refuse(MifareAnswer::AccessRefused);
    }
    data = memory_[block];
    return MifareAnswer::Done;
}

MifareAnswer MifareCard::write(std::size_t block, const MifareBlock& data) {
    // Block 0 is refused whatever the access bits say.
    if (!reaches(block) || block == 0) {
        return refuse(MifareAnswer::AccessRefused);
    }
    const std::uint8_t code = accessCode(block);
    const KeyType key = authenticated_->key;
    if (isTrailer(block)) {
        // Each part is written where its key may write it and keeps its content elsewhere.
        const bool keyA = trailerWriteAllowed(code, TrailerPart::KeyA, key);
        const bool access = trailerWriteAllowed(code, TrailerPart::AccessBytes, key);
        const bool keyB = trailerWriteAllowed(code, TrailerPart::KeyB, key);
        // All three rights are settled before anything is copied, so new access bytes cannot alter
        // what this same write may do to key B. One permitted part is enough: under code 100, key
        // B replaces both keys while the access bytes stay.
        if (!keyA && !access && !keyB) {
            return refuse(MifareAnswer::AccessRefused);
        }
        MifareBlock& trailer = memory_[block];
        if (keyA) {
            copyPart(data, trailer, kKeyAStart, kKeySize);
        }
        if (access) {
            // Access bytes whose copies disagree are stored as they come: the sector is
            // blocked from now on.
            copyPart(data, trailer, kAccessStart, kAccessSize);
        }
        if (keyB) {
            copyPart(data, trailer, kKeyBStart, kKeySize);
        }
        return MifareAnswer::Done;
    }
    if (!dataAllowed(code, DataOperation::Write, key)) {
        return refuse(MifareAnswer::AccessRefused);
    }
    memory_[block] = data;
    return MifareAnswer::Done;
}

// Changes the stored value in one step; `result` and the block are set only on success.
MifareAnswer MifareCard::changeValue(std::size_t block, ValueOperation operation,
                                     std::int32_t operand, std::int32_t& result) {
    if (!reaches(block) || block == 0 || isTrailer(block)) {
        return refuse(MifareAnswer::AccessRefused);
    }
    const std::uint8_t code = accessCode(block);
    const KeyType key = authenticated_->key;
    // The result goes back into the block by a transfer, which has the decrement's rights.
    const bool allowed = dataAllowed(code, DataOperation::DecrementTransferRestore, key) &&
                         (operation == ValueOperation::Decrement ||
                          dataAllowed(code, DataOperation::Increment, key));
    // An increment therefore needs both rights. Under code 110 either key may decrement, but only
    // key B may increment.
    if (!allowed) {
        return refuse(MifareAnswer::AccessRefused);
    }
    const std::optional<std::int32_t> value = valueIn(memory_[block]);
    if (!value) {
        return refuse(MifareAnswer::NotAValueBlock);
    }
    // Computed in 64 bits so the range check sees the true result: 2147483647 plus 1 gives
    // 2147483648, which is refused as Overflow.
    const std::int64_t next = operation == ValueOperation::Increment
                                  ? std::int64_t{*value} + operand
                                  : std::int64_t{*value} - operand;
    if (next < std::numeric_limits<std::int32_t>::min() ||
        next > std::numeric_limits<std::int32_t>::max()) {
        return refuse(MifareAnswer::Overflow);
    }
    result = static_cast<std::int32_t>(next);
    // The block is rebuilt whole around the new value and keeps its old address byte.
    memory_[block] = valueBlock(result, memory_[block][kAddressByte]);
    return MifareAnswer::Done;
}

}  // namespace rfid::sim
