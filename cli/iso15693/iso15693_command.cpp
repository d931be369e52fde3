// rfidctl iso15693: the page's operations, with the page's start values as defaults. --mode
// picks the flag byte as the page's lists do; --uid is carried where the page's row carries it,
// least significant byte first whichever order it was typed in.

#include "cli/iso15693/iso15693_command.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cards/iso15693/dump.h"
#include "cards/iso15693/iso15693_commands.h"
#include "cards/iso15693/uid_rule.h"
#include "cli/commands.h"
#include "cli/operation_pass.h"
#include "link/hex_text.h"

namespace rfid::cli {
namespace {

using namespace rfid::iso15693;

const std::map<std::string, std::string> kModes = {
    {"ti", std::string(kModeTi)},
    {"philips", std::string(kModePhilips)},
    {"uid", std::string(kModeUid)},
    {"other", std::string(kModeOther)},
};

// Every ISO15693 command sends the UID as the air carries it, least significant byte first.
CLI::Validator airOrderUid() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            const bool hexAndBlanks = std::all_of(text.begin(), text.end(), [](char c) {
                return std::isxdigit(static_cast<unsigned char>(c)) != 0 || c == ' ';
            });
            const std::optional<Uid> uid = typedUid(text);
            if (!hexAndBlanks || !uid) {
                return "a UID is 8 bytes in hex, such as E0 04 01 50 2A 6C 31 D4";
            }
            text = bytesToHex(std::vector<std::uint8_t>(uid->rbegin(), uid->rend()));
            return {};
        },
        "UID");
}

struct Addressing {
    std::string mode;
    std::string uid;
    // Whether each was given is asked of the options: a parser that checks a batch keeps the
    // values of earlier lines.
    const CLI::Option* modeOption = nullptr;
    const CLI::Option* uidOption = nullptr;

    // A command sends a UID only with the uid mode's flags (or always, or never, by its
    // place): a --uid without --mode takes that mode, and one that would not be sent is
    // refused rather than dropped.
    void settle(UidPlace place) {
        if (uidOption->count() == 0 || place == UidPlace::Always) {
            return;
        }
        if (place == UidPlace::Never) {
            throw CLI::ValidationError("--uid", "this command carries no UID");
        }
        if (modeOption->count() == 0) {
            mode = std::string(kModeUid);
        } else if (mode != kModeUid) {
            throw CLI::ValidationError(
                "--uid", "a UID is sent only with --mode uid; leave --mode out or give uid");
        }
    }
};

// --mode and --uid, starting from the page row's mode.
std::shared_ptr<Addressing> addAddressing(CLI::App& command, std::string_view startMode) {
    auto addressing = std::make_shared<Addressing>();
    addressing->mode = std::string(startMode);
    addressing->modeOption =
        command
            .add_option("--mode", addressing->mode,
                        "Request flags: ti (42), philips (02), uid (22: the UID goes with the "
                        "command), other (52: the selected tag) (default " +
                            std::string(startMode) + ")")
            ->transform(CLI::CheckedTransformer(kModes, CLI::ignore_case));
    addressing->uidOption =
        command
            .add_option("--uid", addressing->uid,
                        "The tag's UID, 8 bytes in hex, E0 first as inventory and dump print it: "
                        "sent least significant byte first, as the air carries it (one typed E0 "
                        "last, as the inventory's record line shows it, goes as typed); without "
                        "--mode, it sets --mode uid")
            ->transform(airOrderUid());
    return addressing;
}

void addRange(CLI::App& command, std::string& start, std::string& count, const char* what) {
    command.add_option("--start", start, std::string("First block, hex (default ") + start + ")");
    command.add_option("--count", count, std::string(what) + ", hex (default " + count + ")");
}

}  // namespace

void addIso15693Command(CLI::App& app, Pass& chosen) {
    CLI::App* iso = app.add_subcommand("iso15693", "ISO15693 vicinity tags");
    iso->require_subcommand(1);

    auto uids = std::make_shared<bool>(false);
    CLI::App* inventoryCommand =
        iso->add_subcommand("inventory", "List the tags in the field (anticollision)");
    inventoryCommand->add_flag("--uids", *uids,
                               "Print only the UIDs, one a line, E0 first, for a script to loop "
                               "over");
    inventoryCommand->callback(
        [&chosen, uids] { chosen = operationPass(*uids ? inventoryUidList() : inventory()); });

    {
        auto read = std::make_shared<BlockRead>();
        CLI::App* command = iso->add_subcommand("read", "Read blocks");
        addRange(*command, read->start, read->count, "Number of blocks");
        auto addressing = addAddressing(*command, read->mode);
        command->callback([&chosen, read, addressing] {
            addressing->settle(UidPlace::IfAddressed);
            read->mode = addressing->mode;
            read->uid = addressing->uid;
            chosen = operationPass(readBlocks(*read));
        });
    }
    {
        auto write = std::make_shared<BlockWrite>();
        auto data = std::make_shared<std::vector<std::string>>();
        CLI::App* command = iso->add_subcommand("write", "Write blocks");
        addRange(*command, write->start, write->count, "Number of blocks");
        command->add_option("DATA", *data,
                            "The blocks' bytes in hex (default " + write->data + ")");
        auto addressing = addAddressing(*command, write->mode);
        command->callback([&chosen, write, data, addressing] {
            addressing->settle(UidPlace::IfAddressed);
            write->mode = addressing->mode;
            write->uid = addressing->uid;
            if (!data->empty()) {
                write->data = CLI::detail::join(*data, " ");
            }
            chosen = operationPass(writeBlocks(*write));
        });
    }
    {
        auto lock = std::make_shared<BlockLock>();
        CLI::App* command =
            iso->add_subcommand("lock", "Lock a block for good (the command carries no UID)");
        command->add_option("BLOCK", lock->block, "The block, hex (default " + lock->block + ")");
        auto addressing = addAddressing(*command, lock->mode);
        command->callback([&chosen, lock, addressing] {
            addressing->settle(UidPlace::Never);
            lock->mode = addressing->mode;
            chosen = operationPass(lockBlock(*lock));
        });
    }
    {
        CLI::App* command = iso->add_subcommand("select", "Select a tag by its UID");
        auto addressing = addAddressing(*command, kModeUid);
        command->callback([&chosen, addressing] {
            chosen = operationPass(selectCard({addressing->mode, addressing->uid}));
        });
    }
    for (const bool afi : {true, false}) {
        CLI::App* family = iso->add_subcommand(afi ? "afi" : "dsfid",
                                               afi ? "The tag's application family identifier"
                                                   : "The tag's data storage format identifier");
        family->require_subcommand(1);
        auto value = std::make_shared<std::string>(afi ? kDefaultAfi : kDefaultDsfid);
        CLI::App* write = family->add_subcommand("write", "Write it");
        write->add_option("VALUE", *value, "One byte in hex (default " + *value + ")");
        auto writeAddressing = addAddressing(*write, kModePhilips);
        write->callback([&chosen, afi, value, writeAddressing] {
            writeAddressing->settle(UidPlace::IfAddressed);
            const ByteWrite input{writeAddressing->mode, *value, writeAddressing->uid};
            chosen = operationPass(afi ? writeAfi(input) : writeDsfid(input));
        });
        CLI::App* lock = family->add_subcommand("lock", "Lock it for good");
        auto lockAddressing = addAddressing(*lock, kModePhilips);
        lock->callback([&chosen, afi, lockAddressing] {
            lockAddressing->settle(UidPlace::IfAddressed);
            const Addressed input{lockAddressing->mode, lockAddressing->uid};
            chosen = operationPass(afi ? lockAfi(input) : lockDsfid(input));
        });
    }
    {
        CLI::App* command = iso->add_subcommand("info", "Read the tag's system information");
        auto addressing = addAddressing(*command, kModePhilips);
        command->callback([&chosen, addressing] {
            addressing->settle(UidPlace::IfAddressed);
            chosen = operationPass(systemInformation({addressing->mode, addressing->uid}));
        });
    }
    {
        auto read = std::make_shared<SecurityRead>();
        CLI::App* command =
            iso->add_subcommand("security", "Read the blocks' security status (01 locked)");
        addRange(*command, read->start, read->count, "Number of blocks");
        auto addressing = addAddressing(*command, read->mode);
        command->callback([&chosen, read, addressing] {
            addressing->settle(UidPlace::IfAddressed);
            read->mode = addressing->mode;
            read->uid = addressing->uid;
            chosen = operationPass(securityStatus(*read));
        });
    }
    addIso15693DumpCommand(*iso, chosen);
}

}  // namespace rfid::cli
