// rfidctl iso15693 dump: every tag an inventory finds, or the one --uid names, each addressed
// by its UID; with -o, one file per tag.

#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cards/iso15693/dump.h"
#include "cli/argument_checks.h"
#include "cli/dump_file.h"
#include "cli/exit_status.h"
#include "cli/iso15693/iso15693_command.h"
#include "cli/procedure_pass.h"
#include "cli/progress_line.h"

namespace rfid::cli {
namespace {

// FILE's name with "-" and the UID before its extension: tags.json, E00401502A6C31D4 gives
// tags-E00401502A6C31D4.json; a name without an extension gets the UID at its end. Worked on
// the text, so that a UTF-8 name stays as given.
std::string tagFileName(const std::string& file, const iso15693::Uid& uid) {
    const std::size_t folder =
        file.find_last_of("/\\") == std::string::npos ? 0 : file.find_last_of("/\\") + 1;
    std::size_t dot = file.rfind('.');
    if (dot == std::string::npos || dot <= folder) {
        dot = file.size();
    }
    return file.substr(0, dot) + "-" + iso15693::compactUid(uid) + file.substr(dot);
}

// Several tags: complete when every tag was, the reader's silence when it fell silent, else
// some tag was left undone.
cards::ProcedureOutcome together(cards::ProcedureOutcome whole, cards::ProcedureOutcome tag) {
    using cards::ProcedureOutcome;
    if (whole == ProcedureOutcome::NoReply || tag == ProcedureOutcome::NoReply) {
        return ProcedureOutcome::NoReply;
    }
    if (whole == ProcedureOutcome::Complete && tag == ProcedureOutcome::Complete) {
        return ProcedureOutcome::Complete;
    }
    return ProcedureOutcome::Incomplete;
}

}  // namespace

void addIso15693DumpCommand(CLI::App& iso15693, Pass& chosen) {
    struct Input {
        std::string uid;
        std::optional<std::string> output;
        bool probeLocks = false;
    };
    auto input = std::make_shared<Input>();
    CLI::App* command = iso15693.add_subcommand(
        "dump",
        "Dump every tag an inventory finds, one after another, or the one --uid names, each "
        "addressed by its UID: its UID in both orders, IC manufacturer, memory size, AFI and "
        "DSFID, every block with a lock mark, and the NDEF message when block 0 holds an NFC "
        "Type 5 capability container. It sends no write unless --probe-locks asks it to learn "
        "the lock states of AFI and DSFID. Block numbers are in hex. Exit status 0 when every "
        "block "
        "of every tag was read, 3 when some were not, 1 when no tag is in the field, 64 when a "
        "FILE cannot be written (checked before the tags are read), 74 when one could not be "
        "put in place after.");
    command->add_option("--uid", input->uid, "Dump only this tag: its UID in hex, either order")
        ->check(hexBytes(8));
    command
        ->add_option("-o,--output", input->output,
                     "Write each tag to a file in the format its extension names: .json (the "
                     "default for any other name: every byte known or not), .bin (raw blocks); "
                     "each file is replaced whole or not at all. Without --uid every tag gets "
                     "its own: FILE's name with - and the UID before the extension "
                     "(tags-E00401502A6C31D4.json); with --uid, FILE itself")
        ->type_name("FILE");
    command->add_flag("--probe-locks", input->probeLocks,
                      "Learn whether AFI and DSFID are locked, which no command reads, by writing "
                      "each back with the value the tag just gave (a locked one refuses the "
                      "write and keeps its value)");
    command->callback([&chosen, input] {
        const std::optional<iso15693::Uid> uid =
            input->uid.empty() ? std::nullopt : iso15693::typedUid(input->uid);
        chosen = [uid, output = input->output,
                  probeLocks = input->probeLocks](Session& session) -> PassStatus {
            std::vector<std::optional<DumpFile>> files;
            std::vector<iso15693::Uid> uids;
            if (output) {
                files.push_back(DumpFile::open(*output));
                if (!files.back()) {
                    return kExitUsage;
                }
            }
            if (uid) {
                uids.push_back(*uid);
            } else {
                iso15693::TagsFound found = iso15693::findTags(session);
                if (found.outcome != cards::ProcedureOutcome::Complete) {
                    return procedureStatus(found.outcome);
                }
                uids = std::move(found.uids);
                // Every tag's file is checked before the first tag is read.
                files.clear();
                for (const iso15693::Uid& tag : uids) {
                    if (!output) {
                        break;
                    }
                    files.push_back(DumpFile::open(tagFileName(*output, tag)));
                    if (!files.back()) {
                        return kExitUsage;
                    }
                }
            }

            ProgressLine progressLine;
            const bool showProgress =
                progressLine.shown() && session.readingState != ReadingState::UsbDebug;
            cards::ProcedureOutcome whole = cards::ProcedureOutcome::Complete;
            bool unwritten = false;
            for (std::size_t n = 0; n < uids.size(); ++n) {
                if (n > 0) {
                    session.addLine("");
                }
                if (showProgress) {
                    progressLine.show("rfidctl: reading tag " + std::to_string(n + 1) + " of " +
                                      std::to_string(uids.size()) + ", " +
                                      iso15693::compactUid(uids[n]));
                }
                iso15693::DumpRequest request;
                request.uid = uids[n];
                request.probeLocks = probeLocks;
                request.beforeLines = [&progressLine] { progressLine.clear(); };
                iso15693::TagDump tag = iso15693::dumpTag(session, request);
                whole = uids.size() == 1 ? tag.outcome : together(whole, tag.outcome);
                if (n >= files.size()) {
                    continue;
                }
                DumpFile& file = *files[n];
                if (tag.outcome != cards::ProcedureOutcome::Complete) {
                    session.addLine(file.path() + " not written: the dump is not complete");
                    continue;
                }
                const PassStatus written =
                    file.write(session, std::move(tag.image), procedureStatus(tag.outcome));
                unwritten = unwritten || written.exit == kExitOutput;
            }
            const PassStatus dumped = procedureStatus(whole);
            return unwritten ? PassStatus{kExitOutput, dumped.procedure} : dumped;
        };
    });
}

}  // namespace rfid::cli
