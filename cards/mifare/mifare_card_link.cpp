#include "cards/mifare/mifare_card_link.h"

#include "cards/mifare/card_layout.h"
#include "cards/mifare/mifare_commands.h"
#include "link/hex_text.h"
#include "link/reply.h"

namespace rfid::mifare {
namespace {

using cards::Refusal;

const std::vector<Refusal> kReadRefusals = {
    {"8C", CardAnswer::WrongKey},
    // A read the access conditions refuse: the card answers without data.
    {"84", CardAnswer::Refused},
    {"93", CardAnswer::NoSuchBlock},
};
const std::vector<Refusal> kWriteRefusals = {
    {"8C", CardAnswer::WrongKey},
    {"94", CardAnswer::Refused},
    {"93", CardAnswer::NoSuchBlock},
};

CardAccess access(bool all, const KeyChoice& choice) {
    return {all, choice.keyB};
}

std::string uidOf(std::string_view reply) {
    return spacedHex(hexToBytes(replyData(reply, 0, 3)));
}

}  // namespace

Operation readOperation(bool all, int start, int count, const KeyChoice& choice) {
    BlockRead read;
    read.access = access(all, choice);
    read.count = hexByte(static_cast<std::uint8_t>(count));
    read.start = hexByte(static_cast<std::uint8_t>(start));
    read.key = keyText(choice.key);
    return readBlocks(read);
}

Operation writeOperation(bool all, int start, int count, const KeyChoice& choice,
                         std::span<const std::uint8_t> data) {
    BlockWrite write;
    write.access = access(all, choice);
    write.count = hexByte(static_cast<std::uint8_t>(count));
    write.start = hexByte(static_cast<std::uint8_t>(start));
    write.key = keyText(choice.key);
    write.data = spacedHex(data);
    return writeBlocks(write);
}

std::string keyChoiceText(const KeyChoice& choice) {
    return std::string(choice.keyB ? "key B " : "key A ") + keyText(choice.key);
}

std::optional<std::string> MifareCardLink::severalCards() {
    // Reply data byte 0 counts the cards (00 one, 01 several), the number follows.
    const std::optional<std::string> reply = link_.ask(readCardNumber({all_, false}));
    if (!reply || replyData(*reply, 0, 0) != "01") {
        return std::nullopt;
    }
    return spacedHex(hexToBytes(replyDataToCheck(*reply, 1)));
}

MifareCardLink::MifareCardLink(Session& session, bool all) : link_(session, uidOf), all_(all) {}

CardAnswer MifareCardLink::read(int start, int count, const KeyChoice& choice,
                                std::vector<std::uint8_t>& data) {
    const CardAnswer answer =
        link_.exchange(readOperation(all_, start, count, choice), kReadRefusals);
    if (answer != CardAnswer::Done) {
        return answer;
    }
    const std::string blocks = replyDataToCheck(link_.reply(), 4);
    const std::size_t expected = static_cast<std::size_t>(count) * kBlockBytes;
    if (blocks.size() != 2 * expected) {
        return link_.stop("the reply held " + std::to_string(blocks.size() / 2) +
                              " bytes of block data, " + std::to_string(expected) +
                              " were asked for",
                          cards::ProcedureOutcome::NoReply);
    }
    data = hexToBytes(blocks);
    return CardAnswer::Done;
}

CardAnswer MifareCardLink::write(int start, int count, const KeyChoice& choice,
                                 std::span<const std::uint8_t> data) {
    return link_.exchange(writeOperation(all_, start, count, choice, data), kWriteRefusals);
}

}  // namespace rfid::mifare
