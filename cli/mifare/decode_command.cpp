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

using Bytes = std::vector<std::uint8_t>;
using Block = std::array<std::uint8_t, 16>;

// What one kind of decode takes, and how it shows it.
struct DecodeKind {
    const char* name;
    const char* description;
    const char* argument;  // "BLOCK"
    const char* noun;      // "a block"
    const char* sizes;     // "a block is 16 bytes, 32 hex digits"
    const char* help;      // "16 bytes in hex, in one word or several"
    std::vector<std::size_t> byteCounts;
    PassStatus (*show)(Session&, const Bytes&);
};

// Typed bytes, checked strictly since nothing goes to a reader that would judge them: hex
// digits, blanks allowed between them, as many bytes as the kind takes. The error says what is
// wrong without echoing the text.
Bytes typedBytes(const std::vector<std::string>& words, const DecodeKind& kind) {
    std::string digits;
    for (const std::string& word : words) {
        for (const char c : word) {
            if (c == ' ' || c == '\t') {
                continue;
            }
            if (std::isxdigit(static_cast<unsigned char>(c)) == 0) {
                throw CLI::ValidationError(
                    kind.argument, std::string("only hex digits and blanks make ") + kind.noun);
            }
            digits += c;
        }
    }
    for (const std::size_t count : kind.byteCounts) {
        if (digits.size() == 2 * count) {
            return hexToBytes(digits);
        }
    }
    throw CLI::ValidationError(kind.argument, std::string(kind.sizes) + "; " +
                                                  std::to_string(digits.size()) + " were given");
}

Block blockOf(const Bytes& bytes) {
    Block block{};
    std::copy(bytes.begin(), bytes.end(), block.begin());
    return block;
}

PassStatus decodeTrailer(Session& session, const Bytes& typed) {
    const Block block = blockOf(typed);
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

PassStatus decodeValue(Session& session, const Bytes& typed) {
    const Block block = blockOf(typed);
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

// The access bytes alone, with the general-purpose byte after them when given: the rights they
// give, named by position in a sector of either size, or why they lock the sector.
PassStatus decodeAccess(Session& session, const Bytes& typed) {
    const std::span<const std::uint8_t, mifare::kAccessBytes> access(typed.data(),
                                                                     mifare::kAccessBytes);
    const std::optional<std::uint8_t> generalPurpose =
        typed.size() > mifare::kAccessBytes ? std::optional(typed.back()) : std::nullopt;
    for (std::string& line : mifare::accessWords(access, generalPurpose, std::nullopt)) {
        session.addLine(std::move(line));
    }
    return mifare::accessBytesWellFormed(access) ? kExitSuccess : kExitFailure;
}

const std::vector<DecodeKind>& decodeKinds() {
    static const std::vector<DecodeKind> kinds = {
        {"trailer",
         "A sector trailer: its keys, and its access conditions in words, or why its access bytes "
         "lock the sector",
         "BLOCK",
         "a block",
         "a block is 16 bytes, 32 hex digits",
         "16 bytes in hex, in one word or several",
         {16},
         decodeTrailer},
        {"value",
         "A value block: its value and address, or why it is not one",
         "BLOCK",
         "a block",
         "a block is 16 bytes, 32 hex digits",
         "16 bytes in hex, in one word or several",
         {16},
         decodeValue},
        {"access",
         "Access bytes alone (bytes 6-8 of a trailer, the general-purpose byte after them if "
         "given): the access conditions in words, or why they lock the sector",
         "BYTES",
         "access bytes",
         "access bytes are 3 bytes, 6 hex digits, or 4 with the general-purpose byte",
         "3 or 4 bytes in hex, in one word or several",
         {3, 4},
         decodeAccess},
    };
    return kinds;
}

void addDecodeKind(CLI::App& decode, Pass& chosen, const DecodeKind& kind) {
    auto words = std::make_shared<std::vector<std::string>>();
    CLI::App* command = decode.add_subcommand(kind.name, kind.description);
    command->add_option(kind.argument, *words, kind.help)->required();
    command->callback([&chosen, words, &kind] {
        chosen = [bytes = typedBytes(*words, kind), show = kind.show](Session& session) {
            return show(session, bytes);
        };
    });
}

}  // namespace

void addMifareDecodeCommand(CLI::App& mifare, Pass& chosen) {
    CLI::App* decode = mifare.add_subcommand(
        "decode",
        "Decode a typed block or access bytes without a card: exit status 0 when well formed, 1 "
        "when not");
    decode->require_subcommand(1);
    for (const DecodeKind& kind : decodeKinds()) {
        addDecodeKind(*decode, chosen, kind);
    }
}

}  // namespace rfid::cli
