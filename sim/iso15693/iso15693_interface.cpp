#include "sim/iso15693/iso15693_interface.h"

#include <algorithm>

namespace rfid::sim {
namespace {

constexpr std::uint8_t kInventoryFlag = 0x04;
constexpr std::uint8_t kSelectFlag = 0x10;
constexpr std::uint8_t kAddressFlag = 0x20;
constexpr std::uint8_t kOptionFlag = 0x40;
constexpr std::size_t kUidSize = 8;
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

Iso15693Card* Iso15693Interface::byUid(std::span<const std::uint8_t> uid) const {
    for (Iso15693Card* tag : tags_) {
        if (std::equal(uid.begin(), uid.end(), tag->uid().rbegin())) {
            return tag;
        }
    }
    for (Iso15693Card* tag : tags_) {
        if (std::equal(uid.begin(), uid.end(), tag->uid().begin())) {
            return tag;
        }
    }
    return nullptr;
}

std::optional<Reply> Iso15693Interface::resolve(std::span<const std::uint8_t> data,
                                                std::size_t parameterCount, bool takesUid,
                                                Request& request) {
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
        request.tag = byUid(rest.first(kUidSize));
        rest = rest.subspan(kUidSize);
    } else if (selected) {
        request.tag = selected_;
    } else if (tags_.size() > 1) {
        return failed(kCodeReceiveError);
    } else if (!tags_.empty()) {
        request.tag = tags_.front();
    }
    if (request.tag == nullptr) {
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
    Request request;
    const auto refused = [&](std::size_t parameterCount, bool takesUid) {
        return resolve(data, parameterCount, takesUid, request);
    };
    const auto exactly = [&](Reply reply) {
        // Bytes beyond what the command takes are a format the tag refuses.
        return request.rest.empty() ? reply : failed(kCodeBadFormat);
    };
    switch (command) {
        case 0x11:
            if (auto r = refused(2, true))
                return *r;
            return exactly(readBlocks(request));
        case 0x12:
            if (auto r = refused(2, true))
                return *r;
            return writeBlocks(request);
        case 0x13:
            if (auto r = refused(1, false))
                return *r;
            return exactly(answered(request.tag->lockBlock(request.parameters[0])));
        case 0x17:
            if (auto r = refused(1, true))
                return *r;
            return exactly(answered(request.tag->writeAfi(request.parameters[0])));
        case 0x18:
            if (auto r = refused(0, true))
                return *r;
            return exactly(answered(request.tag->lockAfi()));
        case 0x19:
            if (auto r = refused(1, true))
                return *r;
            return exactly(answered(request.tag->writeDsfid(request.parameters[0])));
        case 0x1A:
            if (auto r = refused(0, true))
                return *r;
            return exactly(answered(request.tag->lockDsfid()));
        case 0x1B:
            if (auto r = refused(0, true))
                return *r;
            return exactly(systemInformation(request));
        case 0x1C:
            if (auto r = refused(2, true))
                return *r;
            return exactly(securityStatus(request));
        default:
            return failed(kCodeUnsupported);
    }
}

Reply Iso15693Interface::inventory(std::span<const std::uint8_t> data) {
    if (data.empty() || (data[0] & kInventoryFlag) == 0) {
        return failed(kCodeBadFormat);
    }
    if (tags_.empty()) {
        return failed(kCodeNoCard);
    }
    // A reply holds the records of so many tags; the others wait for the next inventory.
    const std::size_t answering = std::min(tags_.size(), (kMostReplyData - 1) / kRecordSize);
    Bytes reply{static_cast<std::uint8_t>(answering)};
    for (const Iso15693Card* tag : std::span(tags_).first(answering)) {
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
    Iso15693Card* tag = byUid(data.subspan(1));
    if (tag == nullptr) {
        return failed(kCodeNoCard);
    }
    // A tag selected before goes back to ready when another is selected.
    selected_ = tag;
    return ok({0x00});
}

Reply Iso15693Interface::readBlocks(const Request& request) const {
    const std::size_t first = request.parameters[0];
    const std::size_t count = request.parameters[1];
    if (count == 0) {
        return failed(kCodeBadFormat);
    }
    const std::size_t perBlock = request.tag->blockSize() + (request.option ? 1 : 0);
    if (1 + count * perBlock > kMostReplyData) {
        return failed(kCodeOutOfRange);
    }
    Bytes reply{0x00};
    for (std::size_t block = first; block < first + count; ++block) {
        if (request.option) {
            reply.push_back(request.tag->blockLocked(block) ? 0x01 : 0x00);
        }
        if (const TagAnswer answer = request.tag->readBlock(block, reply);
            answer != TagAnswer::Ok) {
            return answered(answer);
        }
    }
    return ok(std::move(reply));
}

Reply Iso15693Interface::writeBlocks(const Request& request) const {
    const std::size_t first = request.parameters[0];
    const std::size_t count = request.parameters[1];
    const std::size_t size = request.tag->blockSize();
    if (count == 0 || request.rest.size() != count * size) {
        return failed(kCodeBadFormat);
    }
    if (first + count > request.tag->blockCount()) {
        return failed(kCodeNoSuchBlock);
    }
    // Nothing is written unless every block can be.
    for (std::size_t block = first; block < first + count; ++block) {
        if (request.tag->blockLocked(block)) {
            return failed(kCodeLocked);
        }
    }
    for (std::size_t k = 0; k < count; ++k) {
        request.tag->writeBlock(first + k, request.rest.subspan(k * size, size));
    }
    return ok({0x00});
}

Reply Iso15693Interface::securityStatus(const Request& request) const {
    const std::size_t first = request.parameters[0];
    const std::size_t count = request.parameters[1];
    if (count == 0) {
        return failed(kCodeBadFormat);
    }
    // As a read: a reply that one frame cannot hold is refused, never cut.
    if (1 + count > kMostReplyData) {
        return failed(kCodeOutOfRange);
    }
    if (first + count > request.tag->blockCount()) {
        return failed(kCodeNoSuchBlock);
    }
    Bytes reply{0x00};
    for (std::size_t block = first; block < first + count; ++block) {
        reply.push_back(request.tag->blockLocked(block) ? 0x01 : 0x00);
    }
    return ok(std::move(reply));
}

Reply Iso15693Interface::systemInformation(const Request& request) const {
    const Iso15693Card& tag = *request.tag;
    Bytes reply{0x00, kAllInformation};
    appendLinkUid(tag, reply);
    reply.push_back(tag.dsfid());
    reply.push_back(tag.afi());
    reply.push_back(static_cast<std::uint8_t>(tag.blockCount() - 1));
    reply.push_back(static_cast<std::uint8_t>(tag.blockSize() - 1));
    reply.push_back(tag.icReference());
    return ok(std::move(reply));
}

}  // namespace rfid::sim
