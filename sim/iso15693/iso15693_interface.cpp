#include "sim/iso15693/iso15693_interface.h"

#include <algorithm>

namespace rfid::sim {
namespace {

constexpr std::uint8_t kInventoryFlag = 0x04;
// With the Inventory flag set, bit 10 says the request carries an AFI.
constexpr std::uint8_t kAfiFlag = 0x10;
constexpr std::uint8_t kSelectFlag = 0x10;
constexpr std::uint8_t kAddressFlag = 0x20;
constexpr std::uint8_t kOptionFlag = 0x40;
constexpr std::size_t kUidSize = 8;
constexpr std::size_t kLongestMask = 8 * kUidSize;
// What a tag sets in the INFO flags byte: DSFID, AFI, memory size and IC reference present.
constexpr std::uint8_t kAllInformation = 0x0F;
// The reply data a reply frame can carry.
constexpr std::size_t kMostReplyData = 239;
constexpr std::size_t kRecordSize = 10;

// A tag's answer starts with its response flags, 00 when all went well.
Reply answered(TagAnswer answer) {
    if (answer != TagAnswer::Ok) {
        return failed(static_cast<std::uint8_t>(answer));
    }
    return ok({0x00});
}

void appendLinkUid(const Iso15693Card& tag, Bytes& out) {
    out.insert(out.end(), tag.uid().rbegin(), tag.uid().rend());
}

// The AFI of a request calls a tag: 00 every tag, X0 every tag of family X, 0Y application Y of
// every family, XY exactly XY.
bool afiCalls(std::uint8_t requested, std::uint8_t own) {
    if (requested == 0x00) {
        return true;
    }
    if ((requested & 0x0F) == 0) {
        return (requested & 0xF0) == (own & 0xF0);
    }
    if ((requested & 0xF0) == 0) {
        return (requested & 0x0F) == (own & 0x0F);
    }
    return requested == own;
}

// The mask covers the UID's `bits` least significant bits; its bytes come least significant
// first, the unused high bits of its last byte 0.
bool maskCalls(std::size_t bits, std::span<const std::uint8_t> mask, const Iso15693Card& tag) {
    for (std::size_t bit = 0; bit < bits; ++bit) {
        const std::uint8_t uidByte = tag.uid()[kUidSize - 1 - bit / 8];
        if (((uidByte ^ mask[bit / 8]) >> (bit % 8) & 1) != 0) {
            return false;
        }
    }
    return true;
}

Reply readBlocks(const Iso15693Card& tag, std::span<const std::uint8_t> parameters, bool option) {
    const std::size_t first = parameters[0];
    const std::size_t count = parameters[1];
    if (count == 0) {
        return failed(kCodeBadFormat);
    }
    const std::size_t perBlock = tag.blockSize() + (option ? 1 : 0);
    if (1 + count * perBlock > kMostReplyData) {
        return failed(kCodeOutOfRange);
    }
    Bytes reply{0x00};
    for (std::size_t block = first; block < first + count; ++block) {
        if (option) {
            reply.push_back(tag.blockLocked(block) ? 0x01 : 0x00);
        }
        if (const TagAnswer answer = tag.readBlock(block, reply); answer != TagAnswer::Ok) {
            return answered(answer);
        }
    }
    return ok(std::move(reply));
}

Reply writeBlocks(Iso15693Card& tag, std::span<const std::uint8_t> parameters,
                  std::span<const std::uint8_t> data) {
    const std::size_t first = parameters[0];
    const std::size_t count = parameters[1];
    const std::size_t size = tag.blockSize();
    if (count == 0 || data.size() != count * size) {
        return failed(kCodeBadFormat);
    }
    if (first + count > tag.blockCount()) {
        return failed(kCodeNoSuchBlock);
    }
    // Nothing is written unless every block can be.
    for (std::size_t block = first; block < first + count; ++block) {
        if (tag.blockLocked(block)) {
            return failed(kCodeLocked);
        }
    }
    for (std::size_t k = 0; k < count; ++k) {
        tag.writeBlock(first + k, data.subspan(k * size, size));
    }
    return ok({0x00});
}

Reply securityStatus(const Iso15693Card& tag, std::span<const std::uint8_t> parameters) {
    const std::size_t first = parameters[0];
    const std::size_t count = parameters[1];
    if (count == 0) {
        return failed(kCodeBadFormat);
    }
    // As a read: a reply that one frame cannot hold is refused, never cut.
    if (1 + count > kMostReplyData) {
        return failed(kCodeOutOfRange);
    }
    if (first + count > tag.blockCount()) {
        return failed(kCodeNoSuchBlock);
    }
    Bytes reply{0x00};
    for (std::size_t block = first; block < first + count; ++block) {
        reply.push_back(tag.blockLocked(block) ? 0x01 : 0x00);
    }
    return ok(std::move(reply));
}

Reply systemInformation(const Iso15693Card& tag) {
    Bytes reply{0x00, kAllInformation};
    appendLinkUid(tag, reply);
    reply.push_back(tag.dsfid());
    reply.push_back(tag.afi());
    reply.push_back(static_cast<std::uint8_t>(tag.blockCount() - 1));
    reply.push_back(static_cast<std::uint8_t>(tag.blockSize() - 1));
    reply.push_back(tag.icReference());
    return ok(std::move(reply));
}

// One tag's answer to a command the interface owns, inventory and select aside.
Reply answerOf(std::uint8_t command, Iso15693Card& tag, std::span<const std::uint8_t> parameters,
               std::span<const std::uint8_t> data, bool option) {
    switch (command) {
        case 0x11:
            return readBlocks(tag, parameters, option);
        case 0x12:
            return writeBlocks(tag, parameters, data);
        case 0x13:
            return answered(tag.lockBlock(parameters[0]));
        case 0x17:
            return answered(tag.writeAfi(parameters[0]));
        case 0x18:
            return answered(tag.lockAfi());
        case 0x19:
            return answered(tag.writeDsfid(parameters[0]));
        case 0x1A:
            return answered(tag.lockDsfid());
        case 0x1B:
            return systemInformation(tag);
        default:
            return securityStatus(tag, parameters);
    }
}

}  // namespace

bool Iso15693Interface::owns(std::uint8_t command) const {
    switch (command) {
        case 0x10:
        case 0x11:
        case 0x12:
        case 0x13:
        case 0x15:
        case 0x17:
        case 0x18:
        case 0x19:
        case 0x1A:
        case 0x1B:
        case 0x1C:
            return true;
        default:
            return false;
    }
}

bool Iso15693Interface::admit(CardModel& card) {
    auto* tag = dynamic_cast<Iso15693Card*>(&card);
    if (tag == nullptr) {
        return false;
    }
    tags_.push_back(tag);
    return true;
}

std::vector<Iso15693Card*> Iso15693Interface::byUid(std::span<const std::uint8_t> uid) const {
    std::vector<Iso15693Card*> found;
    for (Iso15693Card* tag : tags_) {
        if (std::equal(uid.begin(), uid.end(), tag->uid().rbegin())) {
            found.push_back(tag);
        }
    }
    return found;
}

std::optional<Reply> Iso15693Interface::resolve(std::span<const std::uint8_t> data,
                                                std::size_t parameterCount, bool takesUid,
                                                bool takesData, Request& request) const {
    // With no tag in the field nothing answers, whatever was sent.
    if (tags_.empty()) {
        return failed(kCodeNoCard);
    }
    if (data.size() < 1 + parameterCount) {
        return failed(kCodeBadFormat);
    }
    const std::uint8_t flags = data[0];
    const bool addressed = (flags & kAddressFlag) != 0;
    const bool selected = (flags & kSelectFlag) != 0;
    if ((flags & kInventoryFlag) != 0 || (addressed && selected)) {
        return failed(kCodeBadFormat);
    }
    request.option = (flags & kOptionFlag) != 0;
    request.parameters = data.subspan(1, parameterCount);
    std::span<const std::uint8_t> rest = data.subspan(1 + parameterCount);
    if (addressed) {
        // The Address flag without a UID after the parameters: a frame the reader cannot send.
        if (!takesUid || rest.size() < kUidSize) {
            return failed(kCodeBadFormat);
        }
        request.tags = byUid(rest.first(kUidSize));
        rest = rest.subspan(kUidSize);
    } else if (selected) {
        request.tags = selected_;
    } else {
        request.tags = tags_;
    }
    // Bytes beyond what the command takes are a format no tag is sent.
    if (!takesData && !rest.empty()) {
        return failed(kCodeBadFormat);
    }
    if (request.tags.empty()) {
        return failed(kCodeNoCard);
    }
    request.rest = rest;
    return std::nullopt;
}

Reply Iso15693Interface::execute(std::uint8_t command, std::span<const std::uint8_t> data) {
    if (command == 0x10) {
        return inventory(data);
    }
    if (command == 0x15) {
        return select(data);
    }
    std::size_t parameterCount = 0;
    bool takesUid = true;
    switch (command) {
        case 0x11:
        case 0x12:
        case 0x1C:
            parameterCount = 2;
            break;
        case 0x13:
            parameterCount = 1;
            takesUid = false;
            break;
        case 0x17:
        case 0x19:
            parameterCount = 1;
            break;
        default:
            break;
    }
    Request request;
    if (auto refused = resolve(data, parameterCount, takesUid, command == 0x12, request)) {
        return *refused;
    }
    // Every tag reached carries the command out; the reader hears their answers at once.
    std::vector<Reply> answers;
    for (Iso15693Card* tag : request.tags) {
        answers.push_back(
            answerOf(command, *tag, request.parameters, request.rest, request.option));
    }
    const bool alike = std::all_of(answers.begin(), answers.end(), [&](const Reply& reply) {
        return reply.status == answers.front().status && reply.data == answers.front().data;
    });
    return alike ? answers.front() : failed(kCodeReceiveError);
}

Reply Iso15693Interface::inventory(std::span<const std::uint8_t> data) const {
    // Flags, AFI, mask length in bits, then the mask's bytes. With no tag in the field
    // nothing answers, whatever was sent.
    if (data.empty() || (data[0] & kInventoryFlag) == 0) {
        return failed(kCodeBadFormat);
    }
    if (tags_.empty()) {
        return failed(kCodeNoCard);
    }
    if (data.size() < 3) {
        return failed(kCodeBadFormat);
    }
    const bool afiGiven = (data[0] & kAfiFlag) != 0;
    const std::uint8_t afi = data[1];
    const std::size_t maskBits = data[2];
    if (maskBits > kLongestMask || data.size() != 3 + (maskBits + 7) / 8) {
        return failed(kCodeBadFormat);
    }
    const std::span<const std::uint8_t> mask = data.subspan(3);
    std::vector<const Iso15693Card*> answering;
    for (const Iso15693Card* tag : tags_) {
        if ((!afiGiven || afiCalls(afi, tag->afi())) && maskCalls(maskBits, mask, *tag)) {
            answering.push_back(tag);
        }
    }
    if (answering.empty()) {
        return failed(kCodeNoCard);
    }
    // A reply holds the records of so many tags; the others wait for the next inventory.
    const std::size_t count = std::min(answering.size(), (kMostReplyData - 1) / kRecordSize);
    Bytes reply{static_cast<std::uint8_t>(count)};
    for (const Iso15693Card* tag : std::span(answering).first(count)) {
        reply.push_back(0x00);
        reply.push_back(tag->dsfid());
        appendLinkUid(*tag, reply);
    }
    return ok(std::move(reply));
}

Reply Iso15693Interface::select(std::span<const std::uint8_t> data) {
    if (data.size() != 1 + kUidSize) {
        return failed(kCodeBadFormat);
    }
    // A select for any other UID, whether a tag has it or not, sends the selected tag back to
    // ready without a word.
    selected_ = byUid(data.subspan(1));
    if (selected_.empty()) {
        return failed(kCodeNoCard);
    }
    return ok({0x00});
}

}  // namespace rfid::sim
