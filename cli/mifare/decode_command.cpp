#include <CLI/CLI.hpp>
#include <array>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "cards/mifare/block_description.h"
#include "cards/mifare/card_layout.h"
#include "cards/mifare/trailer_guard.h"
#include "cards/mifare/value_block.h"
#include "cli/exit_status.h"
#include "cli/mifare/mifare_command.h"
#include "link/hex_text.h"

namespace rfid::cli {
namespace {

using Block = std::array<std::uint8_t, 16>;

// A typed block, checked strictly since nothing goes to a reader that would judge it: 32 hex
// digits, blanks allowed between them. The error says what is wrong without echoing the text.
Block typedBlock(const std::vector<std::string>& words) {
    std::string digits;
    for (const std::string& word : words) {
        for (const char c : word) {
            if (c == ' ' || c == '\t') {
                continue;
            }
            if (std::isxdigit(static_cast<unsigned char>(c)) == 0) {
                throw CLI::ValidationError("BLOCK", "only hex digits and blanks make a block");
            }
            digits += c;
        }
    }
    if (digits.size() != 2 * static_cast<std::size_t>(mifare::kBlockBytes)) {
        throw CLI::ValidationError("BLOCK", "a block is 16 bytes, 32 hex digits; " +
                                                std::to_string(digits.size()) + " were given");
    }
    Block block{};
    const std::vector<std::uint8_t> bytes = hexToBytes(digits);
    std::copy(bytes.begin(), bytes.end(), block.begin());
    return block;
}

PassStatus decodeTrailer(Session& session, const Block& block) {
    const mifare::BlockBytes bytes(block);
    session.addLine("trailer " + spacedHex(bytes));
    session.addLine("key A " + spacedHex(bytes.subspan<mifare::kKeyAStart, 6>()) + ", key B " +
                    spacedHex(bytes.subspan<mifare::kKeyBStart, 6>()));
    for (std::string& line : mifare::trailerWords(bytes, std::nullopt)) {
        session.addLine(std::move(line));
    }
    return mifare::accessBytesWellFormed(
               bytes.subspan<mifare::kAccessBytesStart, mifare::kAccessBytes>())
               ? kExitSuccess
               : kExitFailure;
}

PassStatus decodeValue(Session& session, const Block& block) {
    const mifare::BlockBytes bytes(block);
    session.addLine("value block " + spacedHex(bytes));
    const mifare::ValueBlockReading reading = mifare::readValueBlock(bytes);
    if (!reading.block) {
        session.addLine("not a value block: " + reading.fault);
        return kExitFailure;
    }
    session.addLine(mifare::valueBlockWords(*reading.block));
    return kExitSuccess;
}

void addDecodeKind(CLI::App& decode, Pass& chosen, const std::string& name,
                   const std::string& description, PassStatus (*show)(Session&, const Block&)) {
    auto words = std::make_shared<std::vector<std::string>>();
    CLI::App* command = decode.add_subcommand(name, description);
    command->add_option("BLOCK", *words, "16 bytes in hex, in one word or several")->required();
    command->callback([&chosen, words, show] {
        chosen = [block = typedBlock(*words), show](Session& session) {
            return show(session, block);
        };
    });
}

}  // namespace

void addMifareDecodeCommand(CLI::App& mifare, Pass& chosen) {
    CLI::App* decode = mifare.add_subcommand(
        "decode",
        "Decode a typed block without a card: exit status 0 when it is well formed, 1 when not");
    decode->require_subcommand(1);
    addDecodeKind(*decode, chosen, "trailer",
                  "A sector trailer: its keys, and its access conditions in words, or why its "
                  "access bytes lock the sector",
                  decodeTrailer);
    addDecodeKind(*decode, chosen, "value",
                  "A value block: its value and address, or why it is not one", decodeValue);
}

}  // namespace rfid::cli
