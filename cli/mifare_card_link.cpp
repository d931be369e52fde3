#include "cli/mifare_card_link.h"

#include "cards/mifare/block_description.h"
#include "cards/mifare/card_layout.h"
#include "cards/mifare/mifare_commands.h"
#include "cli/exit_status.h"
#include "link/falsereason.h"
#include "link/hex_text.h"
#include "link/reply.h"

namespace rfid::cli {
namespace {

constexpr const char* kWrongKey = "8C";
constexpr const char* kNoSuchBlock = "93";
// A read the access conditions refuse: the card answers without data.
constexpr const char* kReadRefused = "84";
constexpr const char* kWriteRefused = "94";

// The builders' operation with its report left out: a dump prints its own lines.
Operation quiet(Operation operation) {
    operation.wholeReport = [](std::string_view, std::string_view) {
        return std::vector<std::string>{};
    };
    return operation;
}

mifare::CardAccess access(bool all, const KeyChoice& choice) {
    return {all, choice.keyB};
}

std::string uidOf(std::string_view reply) {
    return mifare::spacedHex(hexToBytes(replyData(reply, 0, 3)));
}

}  // namespace

Operation readOperation(bool all, int start, int count, const KeyChoice& choice) {
    mifare::BlockRead read;
    read.access = access(all, choice);
    read.count = hexByte(static_cast<std::uint8_t>(count));
    read.start = hexByte(static_cast<std::uint8_t>(start));
    read.key = mifare::keyText(choice.key);
    return mifare::readBlocks(read);
}

Operation writeOperation(bool all, int start, int count, const KeyChoice& choice,
                         std::span<const std::uint8_t> data) {
    mifare::BlockWrite write;
    write.access = access(all, choice);
    write.count = hexByte(static_cast<std::uint8_t>(count));
    write.start = hexByte(static_cast<std::uint8_t>(start));
    write.key = mifare::keyText(choice.key);
    write.data = mifare::spacedHex(data);
    return mifare::writeBlocks(write);
}

std::string keyChoiceText(const KeyChoice& choice) {
    return std::string(choice.keyB ? "key B " : "key A ") + mifare::keyText(choice.key);
}

MifareCardLink::MifareCardLink(Session& session, bool all) : session_(session), all_(all) {}

CardAnswer MifareCardLink::read(int start, int count, const KeyChoice& choice,
                                std::vector<std::uint8_t>& data) {
    const CardAnswer answer = exchange(readOperation(all_, start, count, choice), kReadRefused);
    if (answer != CardAnswer::Done) {
        return answer;
    }
    const std::string blocks = replyDataToCheck(session_.ReceivedHex, 4);
    const std::size_t expected = static_cast<std::size_t>(count) * mifare::kBlockBytes;
    if (blocks.size() != 2 * expected) {
        return stop("the reply held " + std::to_string(blocks.size() / 2) +
                        " bytes of block data, " + std::to_string(expected) + " were asked for",
                    kExitNoReply);
    }
    data = hexToBytes(blocks);
    return CardAnswer::Done;
}

CardAnswer MifareCardLink::write(int start, int count, const KeyChoice& choice,
                                 std::span<const std::uint8_t> data) {
    return exchange(writeOperation(all_, start, count, choice, data), kWriteRefused);
}

CardAnswer MifareCardLink::exchange(const Operation& operation, const char* refusedCode) {
    if (session_.stopping()) {
        return stop("stopped", kExitNoReply);
    }
    ++exchanges_;
    const Outcome outcome = session_.run(quiet(operation));
    const std::string& reply = session_.ReceivedHex;
    switch (outcome) {
        case Outcome::NoReply:
            return stop("the reader did not answer", kExitNoReply);
        case Outcome::Damaged:
            return stop("the reply was damaged (status " + chars(reply, 7, 8) + ")", kExitNoReply);
        case Outcome::Failure: {
            const std::string code = chars(reply, 9, 10);
            if (code == kWrongKey) {
                return CardAnswer::WrongKey;
            }
            if (code == refusedCode) {
                return CardAnswer::Refused;
            }
            if (code == kNoSuchBlock) {
                return CardAnswer::NoSuchBlock;
            }
            return stop("the reader answered " + code + " " + falsereason(code), kExitFailure);
        }
        case Outcome::Success:
            break;
    }
    const std::string uid = uidOf(reply);
    if (uid_.empty()) {
        uid_ = uid;
    } else if (uid != uid_) {
        return stop("another card (UID " + uid + ") answered in place of UID " + uid_ +
                        ": keep one card in the field",
                    kExitIncomplete);
    }
    return CardAnswer::Done;
}

CardAnswer MifareCardLink::stop(std::string reason, int status) {
    stopReason_ = std::move(reason);
    stopStatus_ = status;
    return CardAnswer::Stopped;
}

}  // namespace rfid::cli
