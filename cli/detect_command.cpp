// rfidctl detect: every card in the field, of every radio standard the reader speaks, in a
// table, then what each one is and what could not be told of it.

#include <CLI/CLI.hpp>
#include <algorithm>
#include <string>

#include "cards/card_detection.h"
#include "cards/common/detected_card.h"
#include "cli/commands.h"
#include "cli/exit_status.h"
#include "cli/pass_watch.h"

namespace rfid::cli {
namespace {

std::string padded(std::string text, std::size_t width) {
    text.resize(std::max(text.size(), width), ' ');
    return text;
}

std::string kindText(const cards::DetectedCard& card) {
    return card.kind.empty() ? "?" : card.kind;
}

PassStatus detect(Session& session) {
    const cards::Detection detection = cards::detectCards(session);
    std::vector<std::string> families;
    std::vector<std::string> kinds;
    std::vector<std::string> uids;
    if (detection.cards.empty()) {
        session.addLine("no card in the field");
    } else {
        std::size_t familyWidth = std::string("family").size();
        std::size_t kindWidth = std::string("kind").size();
        for (const cards::DetectedCard& card : detection.cards) {
            familyWidth = std::max(familyWidth, card.family.size());
            kindWidth = std::max(kindWidth, kindText(card).size());
        }
        session.addLine(padded("family", familyWidth) + "  " + padded("kind", kindWidth) + "  UID");
        for (const cards::DetectedCard& card : detection.cards) {
            session.addLine(padded(card.family.empty() ? "?" : card.family, familyWidth) + "  " +
                            padded(kindText(card), kindWidth) + "  " + card.uidText);
            families.push_back(card.family);
            kinds.push_back(card.kind);
            uids.push_back(card.uidText);
        }
        for (const cards::DetectedCard& card : detection.cards) {
            session.addLine("");
            session.addLine(card.family + " " + kindText(card) + " " + card.uidText);
            for (const cards::CardFact& fact : card.facts) {
                session.addLine("  " + fact.name + ": " + fact.value);
            }
            for (const std::string& unknown : card.unknowns) {
                session.addLine("  not told: " + unknown);
            }
        }
    }
    for (const std::string& note : detection.notes) {
        session.addLine(note);
    }
    reportPassFields(
        {{"families", families}, {"kinds", kinds}, {"uids", uids}, {"notes", detection.notes}});
    if (detection.outcome != cards::ProcedureOutcome::Complete) {
        return exitStatus(detection.outcome);
    }
    return detection.cards.empty() ? kExitFailure : kExitSuccess;
}

}  // namespace

void addDetectCommand(CLI::App& app, Pass& chosen) {
    CLI::App* command = app.add_subcommand(
        "detect",
        "List every card in the field: ask each radio standard the reader speaks (ISO14443-A, "
        "ISO14443-B, ISO15693) and tell each card's family, kind and UID (or PUPI), what else "
        "its answers tell and what they cannot. Nothing is written; to list several ISO14443-A "
        "cards the reader halts each it has seen while others answer (they then answer --all "
        "commands). Exit status 0 when cards were found, 1 when none answered, 2 when the "
        "reader did not answer.");
    command->callback([&chosen] { chosen = detect; });
}

}  // namespace rfid::cli
