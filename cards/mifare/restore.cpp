#include "cards/mifare/restore.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>

#include "cards/common/ranges.h"
#include "cards/common/wrapped_lines.h"
#include "cards/mifare/card_layout.h"
#include "cards/mifare/image_shapes.h"
#include "cards/mifare/manufacturer_block.h"
#include "cards/mifare/mifare_card_link.h"
#include "cards/mifare/trailer_guard.h"
#include "link/hex_text.h"

namespace rfid::mifare {
namespace {

using cards::ProcedureOutcome;

// What became of one block.
struct BlockOutcome {
    int block = 0;
    std::optional<KeyChoice> writtenWith;
    std::string notWritten;  // why, when not written
    bool skipped = false;    // not meant: the image does not know it (notWritten says what)
};

struct SectorState {
    int sector = 0;
    std::vector<KeyChoice> choices;
    bool noKeyOpens = false;
    std::vector<BlockOutcome> outcomes;
};

// The card's size by its SAK in block 0, when it tells.
std::optional<CardSize> sizeBySak(const ManufacturerBlock& block0) {
    switch (block0.sak) {
        case 0x08:
            return CardSize::S50;
        case 0x18:
            return CardSize::S70;
        default:
            return std::nullopt;
    }
}

// Why a trailer the image does not know whole is not written.
std::string trailerGap(const cards::CardImage& image, int trailer) {
    const auto bytes = image.unit(trailer);
    const auto knownFrom = [&bytes](std::size_t start, std::size_t count) {
        return std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(start),
                           bytes.begin() + static_cast<std::ptrdiff_t>(start + count),
                           [](const cards::ImageByte& byte) { return byte.has_value(); });
    };
    std::vector<std::string> missing;
    if (!knownFrom(kKeyAStart, MifareKey().size())) {
        missing.emplace_back("key A");
    }
    if (!knownFrom(kAccessBytesStart, kAccessBytes + 1)) {
        missing.emplace_back("access bytes");
    }
    if (!knownFrom(kKeyBStart, MifareKey().size())) {
        missing.emplace_back("key B");
    }
    if (missing.size() == 3) {
        return "not in the dump";
    }
    std::string text;
    for (std::size_t i = 0; i < missing.size(); ++i) {
        text += (i == 0 ? "" : i + 1 == missing.size() ? " and " : ", ") + missing[i];
    }
    return text + " not in the dump";
}

class Restorer {
public:
    Restorer(Session& session, const cards::CardImage& image, const RestoreRequest& request)
        : session_(session),
          image_(image),
          size_(imageSize(image).value_or(CardSize::S50)),
          request_(request),
          link_(session, request.all) {}

    RestoreResult run();

private:
    std::vector<KeyChoice> choicesFor(int sector) const;
    void checkCard();
    void warn(const std::string& text) const;
    void report(const RestoreProgress& progress) const {
        if (request_.progress) {
            request_.progress(progress);
        }
    }
    CardAnswer writeRange(SectorState& state, int start, int count);
    void mark(SectorState& state, int start, int count, const std::optional<KeyChoice>& by,
              const std::string& why) const;
    void print(const SectorState& state) const;
    // Every line of a restore goes on to lines indented by two blanks where it is too wide.
    void line(const std::string& text) const {
        for (std::string& part : cards::wrappedLines(text, "", "  ")) {
            session_.addLine(std::move(part));
        }
    }

    Session& session_;
    const cards::CardImage& image_;
    CardSize size_;
    const RestoreRequest& request_;
    MifareCardLink link_;
    std::optional<KeyChoice> lastGood_;
};

// The key list, then the sector's own keys from the image; each as key A, then each as key B.
std::vector<KeyChoice> Restorer::choicesFor(int sector) const {
    std::vector<MifareKey> keys = request_.keys;
    const cards::SectorFacts& facts = image_.sectors[static_cast<std::size_t>(sector)];
    for (const auto& own : {facts.keyA, facts.keyB}) {
        if (own && std::find(keys.begin(), keys.end(), *own) == keys.end()) {
            keys.push_back(*own);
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

void Restorer::warn(const std::string& text) const {
    if (request_.warn) {
        request_.warn(text);
    } else {
        line(text);
    }
}

// Reads block 0 with sector 0's keys before anything is written, and says when the card is not
// the image's: copying a card onto another is common, so the restore goes on.
void Restorer::checkCard() {
    if (const std::optional<std::string> uid = link_.severalCards()) {
        warn("several cards are in the field: writing to the one with UID " + *uid +
             ", which answers first");
    }
    std::vector<std::uint8_t> block0;
    for (const KeyChoice& choice : choicesFor(0)) {
        const CardAnswer answer = link_.read(0, 1, choice, block0);
        if (answer == CardAnswer::Done) {
            break;
        }
        if (answer != CardAnswer::WrongKey) {
            return;
        }
    }
    if (block0.size() != static_cast<std::size_t>(kBlockBytes)) {
        return;
    }
    // Block 0 gives the whole UID, where the card number in a reply holds only its first four
    // bytes.
    const ManufacturerBlock onCard =
        readManufacturerBlock(std::span<const std::uint8_t, 16>(block0.data(), 16));
    std::vector<std::uint8_t> uid = image_.uid;
    if (uid.empty() && image_.known(0)) {
        const std::vector<std::uint8_t> dumped = image_.unitBytes(0);
        uid = readManufacturerBlock(std::span<const std::uint8_t, 16>(dumped.data(), 16)).uid;
    }
    if (!uid.empty() && uid != onCard.uid) {
        warn("card " + spacedHex(onCard.uid) + " is not the dump's card " + spacedHex(uid) +
             ": writing to it all the same");
    }
    const std::optional<CardSize> card = sizeBySak(onCard);
    if (card && *card != size_) {
        warn(std::string("the card is an ") + sizeName(*card) + ", the dump an " + sizeName(size_) +
             (size_ == CardSize::S50 ? ": sectors 10-27 keep what they hold"
                                     : ": sectors 10-27 of the dump have no place on it"));
    }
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
    std::vector<std::uint8_t> data;
    for (int block = start; block < start + count; ++block) {
        const std::vector<std::uint8_t> bytes = image_.unitBytes(block);
        data.insert(data.end(), bytes.begin(), bytes.end());
    }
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
               state.outcomes[end].notWritten == first.notWritten &&
               state.outcomes[end].skipped == first.skipped) {
            ++end;
        }
        const int last = state.outcomes[end - 1].block;
        text += text.empty() ? "" : "; ";
        text += first.block == trailer ? "trailer " + cards::numberText(trailer)
                : last == first.block
                    ? "block " + cards::numberText(first.block)
                    : "blocks " + cards::numberText(first.block) + "-" + cards::numberText(last);
        text += first.writtenWith ? " written with " + keyChoiceText(*first.writtenWith)
                : first.skipped   ? " skipped: " + first.notWritten
                                  : " not written: " + first.notWritten;
        i = end;
    }
    const BlockOutcome& any = state.outcomes.front();
    const bool allSkipped = std::all_of(
        state.outcomes.begin(), state.outcomes.end(),
        [&any](const BlockOutcome& o) { return o.skipped && o.notWritten == any.notWritten; });
    line("sector " + cards::numberText(state.sector) +
         (allSkipped ? " skipped: " + any.notWritten : ": " + text));
}

// One write of up to four blocks, or a block the image does not know, with the reason.
struct Step {
    int start;
    int count;
    std::string skip;  // set for a block not written because the image lacks it
};

// The steps of one sector: its data blocks four at a time (never block 0, the manufacturer's),
// a run broken where the image does not know a block, then, when asked, the trailer: last, since
// a new trailer may change the keys that open the sector.
std::vector<Step> stepsOf(const cards::CardImage& image, int sector, bool trailers) {
    const int trailer = trailerOf(sector);
    std::vector<Step> steps;
    for (int block = sector == 0 ? 1 : firstBlockOf(sector); block < trailer;) {
        if (!image.known(block)) {
            steps.push_back({block, 1, "not in the dump"});
            ++block;
            continue;
        }
        int count = 1;
        while (count < kMostBlocksPerCommand && block + count < trailer &&
               image.known(block + count)) {
            ++count;
        }
        steps.push_back({block, count, {}});
        block += count;
    }
    if (trailers) {
        steps.push_back({trailer, 1, image.known(trailer) ? "" : trailerGap(image, trailer)});
    }
    return steps;
}

std::vector<int> blocksOf(const Step& step) {
    std::vector<int> blocks;
    for (int block = step.start; block < step.start + step.count; ++block) {
        blocks.push_back(block);
    }
    return blocks;
}

RestoreResult Restorer::run() {
    checkCard();
    const int sectors = sectorCount(size_);
    std::vector<int> meant;
    std::vector<int> skipped;
    std::set<int> written;
    std::optional<ProcedureOutcome> stopOutcome;
    for (int sector = 0; sector < sectors; ++sector) {
        const std::vector<Step> steps = stepsOf(image_, sector, request_.trailers);
        for (const Step& step : steps) {
            for (const int block : blocksOf(step)) {
                (step.skip.empty() ? meant : skipped).push_back(block);
            }
        }
        if (stopOutcome) {
            continue;
        }
        report({sector, sectors, false});
        SectorState state;
        state.sector = sector;
        state.choices = choicesFor(sector);
        for (const Step& step : steps) {
            if (!step.skip.empty()) {
                state.outcomes.push_back({step.start, std::nullopt, step.skip, true});
                continue;
            }
            const CardAnswer answer = writeRange(state, step.start, step.count);
            if (answer == CardAnswer::NoSuchBlock) {
                line(missingSectorsText(sector, sectors - 1, step.start));
                stopOutcome = ProcedureOutcome::Incomplete;
                break;
            }
            if (answer == CardAnswer::Stopped) {
                line("stopped at sector " + cards::numberText(sector) + " while writing " +
                     cards::ranges("block", blocksOf(step)) + ": " + link_.stopReason() +
                     "; what it reached may be written in part");
                stopOutcome = link_.stopOutcome();
                break;
            }
        }
        report({sector, sectors, true});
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
    std::sort(skipped.begin(), skipped.end());
    const std::string card = link_.uid().empty() ? "no card answered" : "card " + link_.uid();
    std::string summary = card + ": " + std::to_string(written.size()) + " of " +
                          std::to_string(meant.size()) + " blocks written";
    if (!notWritten.empty()) {
        summary += "; not written: " + cards::ranges("block", notWritten);
    }
    if (!skipped.empty()) {
        summary += "; skipped, not in the dump: " + cards::ranges("block", skipped);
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

std::vector<int> trailersLockedByRestore(const cards::CardImage& image, bool all) {
    std::vector<int> locked;
    const KeyChoice anyKey{};
    for (int sector = 0; sector < sectorCount(imageSize(image).value_or(CardSize::S50)); ++sector) {
        const int trailer = trailerOf(sector);
        if (!image.known(trailer)) {
            continue;
        }
        const Operation write = writeOperation(all, trailer, 1, anyKey, image.unitBytes(trailer));
        for (const int block : trailersLockedByWrite(write.command)) {
            locked.push_back(block);
        }
    }
    return locked;
}

RestoreResult restoreCard(Session& session, const cards::CardImage& image,
                          const RestoreRequest& request) {
    return Restorer(session, image, request).run();
}

}  // namespace rfid::mifare
