#include "cards/ultralight/restore.h"

#include <algorithm>

#include "cards/common/card_link.h"
#include "cards/common/ranges.h"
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

    std::vector<int> pages;
    for (int page = kFirstDataPage; page < image.shape.units; ++page) {
        pages.push_back(page);
    }
    if (request.lock) {
        pages.push_back(kOtpPage);
        pages.push_back(kLockPage);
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
