#include "cards/card_detection.h"

#include <algorithm>

#include "cards/iso15693/detect.h"
#include "cards/mifare/detect.h"
#include "cards/typeb/detect.h"
#include "cards/ultralight/detect.h"
#include "link/hex_text.h"
#include "link/reply.h"

namespace rfid::cards {
namespace {

// More ISO14443-A cards than a reader's field holds: the rounds end there whatever answers.
constexpr int kMostCardsOfAStandard = 16;
constexpr int kStandards = 3;

class Detector {
public:
    Detector(Session& session, const DetectRequest& request)
        : session_(session), request_(request) {}

    Detection run();

private:
    CardLink link(std::string_view standard) {
        if (request_.progress) {
            request_.progress(step_, kStandards, std::string(standard));
        }
        ++step_;
        CardLink made(session_, [](std::string_view) { return std::string(); });
        made.cancelWhen(request_.cancelled);
        return made;
    }
    void finish(const CardLink& link, std::string_view standard);
    void iso14443a();
    void iso14443b();
    void iso15693();

    Session& session_;
    const DetectRequest& request_;
    Detection detection_;
    int step_ = 0;
};

// Ends a standard: its exchanges counted, and a link stopped by the reader or a cancel said.
void Detector::finish(const CardLink& link, std::string_view standard) {
    detection_.exchanges += link.exchanges();
    if (!link.stopped()) {
        return;
    }
    detection_.notes.push_back(std::string(standard) + ": " + link.stopReason());
    detection_.outcome = ProcedureOutcome::NoReply;
    detection_.cancelled = detection_.cancelled || link.stopReason() == "cancelled";
}

// Each round asks which idle card anticollision chooses, tells what it is, and, while others
// answer too, halts it so that the next round's request finds the next one. A card halted
// before the detection answers only a wake-up: one is asked for when no idle card answers.
void Detector::iso14443a() {
    CardLink a = link("ISO14443-A");
    std::vector<std::string> halted;
    bool wakeUp = false;
    for (int round = 0; round < kMostCardsOfAStandard && !a.stopped(); ++round) {
        std::optional<mifare::CardNumberAnswer> found = mifare::askCardNumber(a, wakeUp, false);
        if (!found && !a.stopped() && round == 0 && !wakeUp) {
            wakeUp = true;
            found = mifare::askCardNumber(a, wakeUp, false);
        }
        if (!found) {
            break;
        }
        const bool seen =
            std::any_of(detection_.cards.begin(), detection_.cards.end(),
                        [&](const DetectedCard& card) { return card.uid == found->uid; });
        if (seen) {
            break;
        }
        std::optional<DetectedCard> card = ultralight::detectCard(a, found->uid, wakeUp);
        if (!card && !a.stopped()) {
            card = mifare::detectCard(a, found->uid, wakeUp);
        }
        if (a.stopped()) {
            break;
        }
        if (!card) {
            card = DetectedCard{"", "", found->uid, spacedHex(found->uid), {}, {}};
            card->unknowns.push_back(
                "family: the card answers neither the Mifare Classic nor the Ultralight commands");
        }
        if (wakeUp) {
            card->unknowns.push_back(
                "the card was halted: only a wake-up (\"All\") finds it; other halted cards "
                "would answer after it and cannot be told");
        }
        detection_.cards.push_back(std::move(*card));
        if (!found->several || wakeUp) {
            break;
        }
        const std::optional<mifare::CardNumberAnswer> halt = mifare::askCardNumber(a, false, true);
        if (!halt || halt->uid != found->uid) {
            break;
        }
        halted.push_back(spacedHex(found->uid));
    }
    if (!halted.empty()) {
        std::string list;
        for (const std::string& uid : halted) {
            list += (list.empty() ? "" : ", ") + uid;
        }
        detection_.notes.push_back(
            "ISO14443-A: to list the cards the reader halted " + list +
            "; they answer \"All\" (wake-up) commands, and \"Idle\" ones again once they have left "
            "the field");
    }
    finish(a, "ISO14443-A");
}

void Detector::iso14443b() {
    CardLink b = link("ISO14443-B");
    if (std::optional<DetectedCard> card = typeb::detectCard(b)) {
        card->unknowns.push_back(
            "other Type B cards: the reader goes on with the card of the lowest PUPI, and no "
            "command reaches another");
        detection_.cards.push_back(std::move(*card));
    }
    finish(b, "ISO14443-B");
}

void Detector::iso15693() {
    CardLink v = link("ISO15693");
    iso15693::TagsDetected found = iso15693::detectTags(v);
    for (DetectedCard& tag : found.tags) {
        detection_.cards.push_back(std::move(tag));
    }
    for (const std::string& note : found.notes) {
        if (!v.stopped() || note != v.stopReason()) {
            detection_.notes.push_back("ISO15693: " + note);
        }
    }
    finish(v, "ISO15693");
}

Detection Detector::run() {
    iso14443a();
    if (!detection_.cancelled) {
        iso14443b();
    }
    if (!detection_.cancelled) {
        iso15693();
    }
    if (request_.progress) {
        request_.progress(kStandards, kStandards, "done");
    }
    return std::move(detection_);
}

}  // namespace

Detection detectCards(Session& session, const DetectRequest& request) {
    return Detector(session, request).run();
}

}  // namespace rfid::cards
