#include "sim/iso14443a/mifare_classic_firmware.h"

#include <algorithm>

#include "sim/iso14443a/iso14443a_commands.h"
#include "sim/iso14443a/mifare_value_block.h"

namespace rfid::sim {
namespace {

using namespace iso14443a;

// The page offers one to four blocks, and four fill the reply well within a frame.
constexpr std::size_t kMostBlocks = 4;
constexpr std::size_t kBlockSize = 16;
constexpr std::size_t kValueSize = 4;
// Mode, count and start block, or mode and sector, then the key.
constexpr std::size_t kBlockHeader = 3 + 6;
constexpr std::size_t kValueHeader = 2 + 6;

// The error code for a card's refusal.
std::uint8_t codeFor(MifareAnswer answer, bool reading) {
    switch (answer) {
        case MifareAnswer::AuthenticationFailed:
            return kCodeAuthentication;
        case MifareAnswer::NotAValueBlock:
            return kCodeBlockInitialisation;
        case MifareAnswer::Overflow:
            return kCodeOutOfRange;
        default:
            // Refused access: the card answers a read without data, which the reader sees as
            // an error receiving it, and a change as a locked block.
            return reading ? kCodeReceiveError : kCodeLocked;
    }
}

std::uint8_t valueBlockOf(std::size_t sector) {
    return static_cast<std::uint8_t>(sector == 0 ? 1 : mifareFirstBlock(sector));
}

// Authenticates each sector of blocks first..first+count-1 before its first block and runs
// `each` on every block; the first refusal ends it. Blocks done before a refusal stay done, as
// on the card.
template <typename Each>
MifareAnswer acrossSectors(MifareClassicCommands& card, const MifareClassicRequest& request,
                           Each each) {
    for (std::size_t block = request.start; block < request.start + request.count; ++block) {
        if (block == request.start || mifareSectorOf(block) != mifareSectorOf(block - 1)) {
            const MifareAnswer answer = card.authenticate(block, request.keyType, request.key);
            if (answer != MifareAnswer::Done) {
                return answer;
            }
        }
        const MifareAnswer answer = each(block, block - request.start);
        if (answer != MifareAnswer::Done) {
            return answer;
        }
    }
    return MifareAnswer::Done;
}

Reply readBlocks(const MifareClassicRequest& request, MifareClassicCommands& card, Bytes reply) {
    const MifareAnswer answer = acrossSectors(card, request, [&](std::size_t block, std::size_t) {
        MifareBlock data{};
        const MifareAnswer read = card.read(block, data);
        reply.insert(reply.end(), data.begin(), data.end());
        return read;
    });
    return answer == MifareAnswer::Done ? ok(std::move(reply)) : failed(codeFor(answer, true));
}

Reply writeBlocks(const MifareClassicRequest& request, MifareClassicCommands& card, Bytes reply) {
    const MifareAnswer answer =
        acrossSectors(card, request, [&](std::size_t block, std::size_t index) {
            MifareBlock data{};
            std::copy_n(request.payload.begin() + static_cast<std::ptrdiff_t>(index * kBlockSize),
                        kBlockSize, data.begin());
            return card.write(block, data);
        });
    return answer == MifareAnswer::Done ? ok(std::move(reply)) : failed(codeFor(answer, false));
}

Reply valueCommand(const MifareClassicRequest& request, MifareClassicCommands& card, Bytes reply) {
    const std::uint8_t block = valueBlockOf(request.start);
    MifareAnswer answer = card.authenticate(block, request.keyType, request.key);
    if (answer != MifareAnswer::Done) {
        return failed(codeFor(answer, false));
    }
    ValueBytes bytes{};
    std::copy_n(request.payload.begin(), bytes.size(), bytes.begin());
    const std::int32_t value = valueOfBytes(bytes);
    if (request.command == kInitialiseValue) {
        answer = card.write(block, valueBlock(value, block));
        return answer == MifareAnswer::Done ? ok(std::move(reply)) : failed(codeFor(answer, false));
    }
    std::int32_t result = 0;
    answer = card.changeValue(
        block,
        request.command == kIncrement ? ValueOperation::Increment : ValueOperation::Decrement,
        value, result);
    if (answer != MifareAnswer::Done) {
        return failed(codeFor(answer, false));
    }
    const ValueBytes stored = valueBytes(result);
    reply.insert(reply.end(), stored.begin(), stored.end());
    return ok(std::move(reply));
}

}  // namespace

std::optional<MifareClassicRequest> parseMifareClassic(std::uint8_t command,
                                                       std::span<const std::uint8_t> data) {
    if (data.empty() || (data[0] & ~(kModeAll | kModeKeyB)) != 0) {
        return std::nullopt;
    }
    MifareClassicRequest request;
    request.command = command;
    request.all = (data[0] & kModeAll) != 0;
    request.keyType = (data[0] & kModeKeyB) != 0 ? KeyType::B : KeyType::A;
    if (command == kReadBlocks || command == kWriteBlocks) {
        if (data.size() < kBlockHeader) {
            return std::nullopt;
        }
        request.count = data[1];
        request.start = data[2];
        std::copy_n(data.begin() + 3, request.key.size(), request.key.begin());
        const std::size_t payload = command == kWriteBlocks ? request.count * kBlockSize : 0;
        if (request.count == 0 || request.count > kMostBlocks ||
            data.size() != kBlockHeader + payload) {
            return std::nullopt;
        }
        request.payload = data.subspan(kBlockHeader);
        return request;
    }
    if (data.size() != kValueHeader + kValueSize) {
        return std::nullopt;
    }
    request.start = data[1];
    std::copy_n(data.begin() + 2, request.key.size(), request.key.begin());
    request.payload = data.subspan(kValueHeader);
    return request;
}

Reply runMifareClassic(const MifareClassicRequest& request, MifareClassicCommands& card,
                       const Bytes& uid) {
    // The reader knows the card's size from its select answer and asks for nothing beyond it.
    const std::size_t blocks = card.blockCount();
    if (request.command == kReadBlocks || request.command == kWriteBlocks) {
        if (request.start + request.count > blocks) {
            return failed(kCodeNoSuchBlock);
        }
        return request.command == kReadBlocks ? readBlocks(request, card, uid)
                                              : writeBlocks(request, card, uid);
    }
    if (request.start >= mifareSectorCount(blocks)) {
        return failed(kCodeNoSuchBlock);
    }
    return valueCommand(request, card, uid);
}

}  // namespace rfid::sim
