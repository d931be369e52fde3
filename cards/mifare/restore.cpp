#include "cards/mifare/restore.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>

#include "cards/common/ranges.h"
#include "cards/mifare/card_layout.h"
#include "cards/mifare/mifare_card_link.h"
#include "cards/mifare/trailer_guard.h"
#include "link/hex_text.h"

namespace rfid::mifare {
namespace {

using cards::ProcedureOutcome;

std::string number(int value) {
    return hexByte(static_cast<std::uint8_t>(value));
}

// What became of one block.
struct BlockOutcome {
    int block = 0;
    std::optional<KeyChoice> writtenWith;
    std::string notWritten;  // why, when not written
};

struct SectorState {
    int sector = 0;
    std::vector<KeyChoice> choices;
    bool noKeyOpens = false;
    std::vector<BlockOutcome> outcomes;
};

MifareKey keyAt(std::span<const std::uint8_t, 16> trailer, std::size_t start) {
    MifareKey key{};
    std::copy_n(trailer.begin() + static_cast<std::ptrdiff_t>(start), key.size(), key.begin());
    return key;
}

class Restorer {
public:
    Restorer(Session& session, const CardImage& image, const RestoreRequest& request)
        : session_(session), image_(image), request_(request), link_(session, request.all) {}

    RestoreResult run();

private:
    std::vector<KeyChoice> choicesFor(int sector) const;
    CardAnswer writeRange(SectorState& state, int start, int count);
    void mark(SectorState& state, int start, int count, const std::optional<KeyChoice>& by,
              const std::string& why) const;
    void print(const SectorState& state) const;
    void line(std::string text) const { session_.addLine(std::move(text)); }

    Session& session_;
    const CardImage& image_;
    const RestoreRequest& request_;
    MifareCardLink link_;
    std::optional<KeyChoice> lastGood_;
};

// The key list, then the sector's own keys from the image; each as key A, then each as key B.
std::vector<KeyChoice> Restorer::choicesFor(int sector) const {
    std::vector<MifareKey> keys = request_.keys;
    const auto trailer = image_.block(trailerOf(sector));
    for (const MifareKey& own : {keyAt(trailer, kKeyAStart), keyAt(trailer, kKeyBStart)}) {
        if (std::find(keys.begin(), keys.end(), own) == keys.end()) {
            keys.push_back(own);
        }
    }
    std::vector<KeyChoice> choices;
    if (lastGood_) {
        choices.push_back(*lastGood_);
    }
    for (const bool keyB : {false, true}) {
        for (const MifareKey& key : keys) {
            const KeyChoice choice{key, keyB};
            if (!lastGood_ || choice != *lastGood_) {
                choices.push_back(choice);
            }
        }
    }
    return choices;
}

void Restorer::mark(SectorState& state, int start, int count, const std::optional<KeyChoice>& by,
                    const std::string& why) const {
    for (int block = start; block < start + count; ++block) {
        state.outcomes.push_back({block, by, why});
    }
}

// Writes blocks start..start+count-1 with the first key that lets the write through. When the
// key opens the sector but the access conditions refuse one of several blocks, each is written
// alone, so that one refused block leaves only itself unwritten.
CardAnswer Restorer::writeRange(SectorState& state, int start, int count) {
    if (state.noKeyOpens) {
        mark(state, start, count, std::nullopt, "no key opened the sector");
        return CardAnswer::Done;
    }
    const std::span<const std::uint8_t> data(
        image_.bytes().data() + static_cast<std::size_t>(start) * kBlockBytes,
        static_cast<std::size_t>(count) * kBlockBytes);
    bool opened = false;
    for (const KeyChoice& choice : state.choices) {
        const CardAnswer answer = link_.write(start, count, choice, data);
        if (answer == CardAnswer::Done) {
            mark(state, start, count, choice, {});
            lastGood_ = choice;
            return answer;
        }
        if (answer == CardAnswer::NoSuchBlock || answer == CardAnswer::Stopped) {
            return answer;
        }
        opened = opened || answer == CardAnswer::Refused;
    }
    if (!opened) {
        state.noKeyOpens = true;
        mark(state, start, count, std::nullopt, "no key opened the sector");
        return CardAnswer::Done;
    }
    if (count == 1) {
        mark(state, start, count, std::nullopt,
             "the access conditions refuse it to every key that opened the sector");
        return CardAnswer::Done;
    }
    for (int block = start; block < start + count; ++block) {
        const CardAnswer answer = writeRange(state, block, 1);
        if (answer != CardAnswer::Done) {
            return answer;
        }
    }
    return CardAnswer::Done;
}

void Restorer::print(const SectorState& state) const {
    const int trailer = trailerOf(state.sector);
    std::string text;
    for (std::size_t i = 0; i < state.outcomes.size();) {
        const BlockOutcome& first = state.outcomes[i];
        std::size_t end = i + 1;
        while (end < state.outcomes.size() && state.outcomes[end].block != trailer &&
               first.block != trailer && state.outcomes[end].writtenWith == first.writtenWith &&
               state.outcomes[end].notWritten == first.notWritten) {
            ++end;
        }
        const int last = state.outcomes[end - 1].block;
        text += text.empty() ? "" : "; ";
        text += first.block == trailer ? "trailer " + number(trailer)
                : last == first.block  ? "block " + number(first.block)
                                       : "blocks " + number(first.block) + "-" + number(last);
        text += first.writtenWith ? " written with " + keyChoiceText(*first.writtenWith)
                                  : " not written: " + first.notWritten;
        i = end;
    }
    line("sector " + number(state.sector) + ": " + text);
}

struct Range {
    int start;
    int count;
};

// The writes of one sector: its data blocks four at a time (never block 0, the manufacturer's),
// then, when asked, the trailer: last, since a new trailer may change the keys that open the
// sector.
std::vector<Range> rangesOf(int sector, bool trailers) {
    const int trailer = trailerOf(sector);
    std::vector<Range> ranges;
    for (int start = sector == 0 ? 1 : firstBlockOf(sector); start < trailer;
         start += kMostBlocksPerCommand) {
        ranges.push_back({start, std::min(kMostBlocksPerCommand, trailer - start)});
    }
    if (trailers) {
        ranges.push_back({trailer, 1});
    }
    return ranges;
}

std::vector<int> blocksOf(const Range& range) {
    std::vector<int> blocks;
    for (int block = range.start; block < range.start + range.count; ++block) {
        blocks.push_back(block);
    }
    return blocks;
}

RestoreResult Restorer::run() {
    const int sectors = sectorCount(image_.size());
    std::vector<int> meant;
    std::set<int> written;
    std::optional<ProcedureOutcome> stopOutcome;
    for (int sector = 0; sector < sectors; ++sector) {
        const std::vector<Range> ranges = rangesOf(sector, request_.trailers);
        for (const Range& range : ranges) {
            for (const int block : blocksOf(range)) {
                meant.push_back(block);
            }
        }
        if (stopOutcome) {
            continue;
        }
        SectorState state;
        state.sector = sector;
        state.choices = choicesFor(sector);
        for (const Range& range : ranges) {
            const CardAnswer answer = writeRange(state, range.start, range.count);
            if (answer == CardAnswer::NoSuchBlock) {
                line("sectors " + number(sector) + "-" + number(sectors - 1) +
                     " are not on this card: block " + number(range.start) + " does not exist");
                stopOutcome = ProcedureOutcome::Incomplete;
                break;
            }
            if (answer == CardAnswer::Stopped) {
                line("stopped at sector " + number(sector) + " while writing " +
                     cards::ranges("block", blocksOf(range)) + ": " + link_.stopReason() +
                     "; what it reached may be written in part");
                stopOutcome = link_.stopOutcome();
                break;
            }
        }
        if (!state.outcomes.empty()) {
            print(state);
        }
        for (const BlockOutcome& outcome : state.outcomes) {
            if (outcome.writtenWith) {
                written.insert(outcome.block);
            }
        }
    }
    std::vector<int> notWritten;
    for (const int block : meant) {
        if (!written.contains(block)) {
            notWritten.push_back(block);
        }
    }
    const std::string card = link_.uid().empty() ? "no card answered" : "card " + link_.uid();
    std::string summary = card + ": " + std::to_string(written.size()) + " of " +
                          std::to_string(meant.size()) + " blocks written";
    if (!notWritten.empty()) {
        summary += "; not written: " + cards::ranges("block", notWritten);
    }
    if (!request_.trailers) {
        summary += "; trailers left as they are (--trailers writes them)";
    }
    line(summary);
    RestoreResult result;
    result.outcome = stopOutcome.value_or(notWritten.empty() ? ProcedureOutcome::Complete
                                                             : ProcedureOutcome::Incomplete);
    result.exchanges = link_.exchanges();
    return result;
}

}  // namespace

std::vector<int> trailersLockedByRestore(const CardImage& image, bool all) {
    std::vector<int> locked;
    const KeyChoice anyKey{};
    for (int sector = 0; sector < sectorCount(image.size()); ++sector) {
        const int trailer = trailerOf(sector);
        const Operation write = writeOperation(all, trailer, 1, anyKey, image.block(trailer));
        for (const int block : trailersLockedByWrite(write.command)) {
            locked.push_back(block);
        }
    }
    return locked;
}

RestoreResult restoreCard(Session& session, const CardImage& image, const RestoreRequest& request) {
    return Restorer(session, image, request).run();
}

}  // namespace rfid::mifare
