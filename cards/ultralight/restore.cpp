#include "cards/ultralight/restore.h"

#include <algorithm>

#include "cards/common/card_link.h"
#include "cards/common/ranges.h"
#include "cards/ultralight/ntag_pages.h"
#include "cards/ultralight/ultralight_commands.h"
#include "link/hex_text.h"
#include "link/reply.h"

namespace rfid::ultralight {
namespace {

constexpr int kLockPage = 2;
constexpr int kOtpPage = 3;
constexpr int kFirstDataPage = 4;

std::string hexOf(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    for (const std::uint8_t byte : bytes) {
        text += hexByte(byte);
    }
    return text;
}

}  // namespace

RestoreResult restoreCard(Session& session, const cards::CardImage& image,
                          const RestoreRequest& request) {
    RestoreResult result;
    cards::CardLink link(session, [](std::string_view reply) { return replyData(reply, 0, 6); });

    // On the NTAG cards the data pages end at the dynamic lock page. The configuration pages
    // come with the lock bytes, AUTH0 before ACCESS (whose CFGLCK would freeze AUTH0), after
    // the lock bits so that AUTH0 guards nothing still to be written. PWD and PACK read as
    // zeros: a dump never knows them, and they are never written.
    const std::optional<NtagPages> ntag = ntagPages(image.shape.units);
    std::vector<int> pages;
    for (int page = kFirstDataPage; page < (ntag ? ntag->dynamicLock : image.shape.units); ++page) {
        pages.push_back(page);
    }
    if (request.lock) {
        pages.push_back(kOtpPage);
        if (ntag) {
            pages.push_back(ntag->dynamicLock);
        }
        pages.push_back(kLockPage);
        if (ntag) {
            pages.push_back(ntag->cfg0());
            pages.push_back(ntag->cfg1());
        }
    }
    std::vector<int> unknown;
    cards::CardAnswer answer = cards::CardAnswer::Done;
    int stoppedAt = -1;
    for (const int page : pages) {
        if (!image.known(page)) {
            unknown.push_back(page);
            continue;
        }
        std::vector<std::uint8_t> data = image.unitBytes(page);
        if (page == kLockPage) {
            // Only the lock bytes take a write to page 2; the rest goes as zeros.
            data[0] = 0;
            data[1] = 0;
        } else if (ntag && page == ntag->dynamicLock) {
            // Byte 3 is reserved: the card reads it as BD and wants it written as 00.
            data[3] = 0;
        }
        answer = link.exchange(
            writePage({request.all, std::to_string(page), hexOf(data)}),
            {{"94", cards::CardAnswer::Refused}, {"93", cards::CardAnswer::NoSuchBlock}});
        if (answer == cards::CardAnswer::Stopped) {
            stoppedAt = page;
            break;
        }
        (answer == cards::CardAnswer::Done ? result.written : result.refused).push_back(page);
    }
    result.exchanges = link.exchanges();

    // Written in the order the card needs, named in the order of the pages.
    std::sort(result.written.begin(), result.written.end());
    std::sort(result.refused.begin(), result.refused.end());
    std::sort(unknown.begin(), unknown.end());
    if (!result.written.empty()) {
        session.addLine("written: " + cards::ranges("page", result.written));
    }
    if (!result.refused.empty()) {
        session.addLine("refused by the card: " + cards::ranges("page", result.refused));
    }
    if (!unknown.empty()) {
        session.addLine("not in the image, left as they are: " + cards::ranges("page", unknown));
    }
    if (ntag) {
        const std::string why = request.lock
                                    ? "the password and its acknowledge, which the card never "
                                      "reads back"
                                    : "the dynamic lock bytes and the configuration only with "
                                      "--lock, the password and its acknowledge never, as the "
                                      "card never reads them back";
        const int first = request.lock ? ntag->pwd() : ntag->dynamicLock;
        std::vector<int> kept;
        for (int page = first; page <= ntag->pack(); ++page) {
            kept.push_back(page);
        }
        session.addLine("not written: " + cards::ranges("page", kept) + " (" + why + ")");
    }
    if (stoppedAt >= 0) {
        session.addLine("stopped at page " + cards::numberText(stoppedAt) + ": " +
                        link.stopReason());
        result.outcome = link.stopOutcome();
    } else if (!result.refused.empty()) {
        result.outcome = cards::ProcedureOutcome::Incomplete;
    }
    return result;
}

}  // namespace rfid::ultralight
