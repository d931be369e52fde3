// rfidctl typeb and rfidctl idcard: the ISO14443B page's operations with its start values as
// defaults, the ATQB in words after a request, and an APDU sent to the active card with its
// answer and status word read out.

#include <CLI/CLI.hpp>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "cards/typeb/apdu_answer.h"
#include "cards/typeb/atqb.h"
#include "cards/typeb/send_data.h"
#include "cards/typeb/typeb_commands.h"
#include "cli/argument_checks.h"
#include "cli/commands.h"
#include "cli/exit_status.h"
#include "cli/operation_pass.h"
#include "link/frame.h"
#include "link/hex_text.h"
#include "link/log_line.h"
#include "link/reply.h"

namespace rfid::cli {
namespace {

// Besides the command byte and the count byte, a send carries at most this many bytes.
constexpr std::size_t kMostApduBytes = kMaxCommandBytes - 2;

std::string joined(const std::vector<std::string>& words, std::string_view fallback) {
    return words.empty() ? std::string(fallback) : CLI::detail::join(words, " ");
}

// An APDU given on the command line, checked strictly since this command promises an APDU: hex
// digits in whole bytes, blanks allowed between them. The error never echoes the text.
std::string apduDigits(const std::vector<std::string>& words) {
    std::string digits;
    for (const std::string& word : words) {
        for (const char c : word) {
            if (c == ' ' || c == '\t') {
                continue;
            }
            if (std::isxdigit(static_cast<unsigned char>(c)) == 0) {
                throw CLI::ValidationError("APDU", "only hex digits and blanks make an APDU");
            }
            digits += c;
        }
    }
    if (digits.size() % 2 != 0) {
        throw CLI::ValidationError("APDU", "an odd number of hex digits: bytes are two digits");
    }
    const std::size_t bytes = digits.size() / 2;
    if (bytes == 0 || bytes > kMostApduBytes) {
        throw CLI::ValidationError("APDU", "an APDU of 1 to " + std::to_string(kMostApduBytes) +
                                               " bytes is sent; " + std::to_string(bytes) +
                                               " were given");
    }
    return digits;
}

void addRequestCommand(CLI::App& parent, Pass& chosen) {
    auto decode = std::make_shared<bool>(false);
    CLI::App* command = parent.add_subcommand(
        "request", "Card request: the length and the bytes of the card's answer (ATQB)");
    command->add_flag("--decode", *decode,
                      "Also print the ATQB's fields in words: PUPI, application data, bit rates, "
                      "maximum frame size, protocol type, FWI (exit status 2 when the answer is "
                      "no ATQB)");
    command->callback([&chosen, decode] {
        if (!*decode) {
            chosen = operationPass(typeb::cardRequest());
            return;
        }
        chosen = [](Session& session) -> PassStatus {
            if (session.run(typeb::cardRequest()) != Outcome::Success) {
                return kByLastReply;
            }
            const typeb::AtqbWords words = typeb::requestReplyWords(session.ReceivedHex);
            if (words.lines.empty()) {
                session.addLine("not an ATQB: " + words.fault);
                return kExitNoReply;
            }
            for (const std::string& line : words.lines) {
                session.addLine(line);
            }
            return kExitSuccess;
        };
    });
}

void addAttribCommand(CLI::App& parent, Pass& chosen) {
    auto pupi = std::make_shared<std::vector<std::string>>();
    CLI::App* command =
        parent.add_subcommand("attrib", "Attrib: make the card with this PUPI the active card");
    command->add_option("PUPI", *pupi,
                        "The card's identifier, four bytes in hex, sent as typed (default " +
                            std::string(typeb::kDefaultPupi) + ")");
    command->callback([&chosen, pupi] {
        const std::string text = joined(*pupi, typeb::kDefaultPupi);
        checkFitsCommand("typeb attrib", "the PUPI", text, 1);
        chosen = operationPass(typeb::attrib(text));
    });
}

void addSendCommand(CLI::App& parent, Pass& chosen) {
    auto data = std::make_shared<std::vector<std::string>>();
    CLI::App* command = parent.add_subcommand(
        "send", "Send data to the active card, with the page's report of what came back");
    command->add_option("HEX", *data,
                        "The bytes in hex, in one word or several, sent as typed (default " +
                            std::string(typeb::kDefaultSendData) + ", a REQB)");
    command->callback([&chosen, data] {
        const std::string text = joined(*data, typeb::kDefaultSendData);
        // The command byte and the count byte come first.
        checkFitsCommand("typeb send", "the data", text, 2);
        chosen = operationPass(typeb::sendData(text));
    });
}

// The answer's data and status word; the send's own report when the reader refused.
std::vector<std::string> apduLines(std::string_view reply, std::string_view stamp) {
    if (classifyReply(reply) != Outcome::Success) {
        return typeb::sendDataReport(reply, stamp);
    }
    const std::optional<typeb::ApduAnswer> answer = typeb::apduAnswer(reply);
    if (!answer) {
        return {"no status word in the card's answer: " + typeb::sendDataAnswer(reply)};
    }
    const std::vector<std::uint8_t> word = {static_cast<std::uint8_t>(answer->statusWord >> 8),
                                            static_cast<std::uint8_t>(answer->statusWord & 0xFF)};
    return {
        "data: " + (answer->data.empty() ? std::string("(none)") : spacedHex(answer->data)),
        "status word: " + spacedHex(word) + " (" + typeb::statusWordMeaning(answer->statusWord) +
            ")",
    };
}

void addApduCommand(CLI::App& parent, Pass& chosen) {
    auto words = std::make_shared<std::vector<std::string>>();
    CLI::App* command = parent.add_subcommand(
        "apdu",
        "Send an APDU to the active card (after attrib, in the same batch) and print its data "
        "and status word with its meaning. Exit status 0 for 90 00 or 61 xx, 1 for any other "
        "status word or a reader's refusal");
    command->add_option("APDU", *words, "The APDU in hex, in one word or several")->required();
    command->callback([&chosen, words] {
        Operation operation = typeb::sendData(apduDigits(*words));
        operation.wholeReport = apduLines;
        chosen = [operation = std::move(operation)](Session& session) -> PassStatus {
            if (session.run(operation) != Outcome::Success) {
                return kByLastReply;
            }
            const std::optional<typeb::ApduAnswer> answer = typeb::apduAnswer(session.ReceivedHex);
            if (!answer) {
                return kExitNoReply;
            }
            return typeb::statusWordSucceeded(answer->statusWord) ? kExitSuccess : kExitFailure;
        };
    });
}

}  // namespace

void addTypeBCommand(CLI::App& app, Pass& chosen) {
    CLI::App* typeb = app.add_subcommand("typeb", "ISO14443 Type B cards");
    typeb->require_subcommand(1);
    addRequestCommand(*typeb, chosen);
    addAttribCommand(*typeb, chosen);
    typeb->add_subcommand("reset", "Reset: the card's serial number (its PUPI)")
        ->callback([&chosen] { chosen = operationPass(typeb::resetCard()); });
    addSendCommand(*typeb, chosen);
    addApduCommand(*typeb, chosen);
}

void addIdCardCommand(CLI::App& app, Pass& chosen) {
    CLI::App* idcard = app.add_subcommand("idcard", "The second-generation resident identity card");
    idcard->require_subcommand(1);
    idcard->add_subcommand("number", "Read the card number")->callback([&chosen] {
        chosen = operationPass(typeb::identityNumber());
    });
    idcard->add_subcommand("file", "Read the file identifier")->callback([&chosen] {
        chosen = operationPass(typeb::fileIdentifier());
    });
}

}  // namespace rfid::cli
