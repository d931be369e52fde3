#include "cards/ultralight/dump.h"

#include <algorithm>

#include "cards/common/card_link.h"
#include "cards/common/ranges.h"
#include "cards/ultralight/card_description.h"
#include "cards/ultralight/ultralight_commands.h"
#include "link/hex_text.h"
#include "link/reply.h"

namespace rfid::ultralight {
namespace {

constexpr int kPagesARead = 4;
// The page byte goes no further.
constexpr int kLastPageByte = 255;
constexpr std::size_t kUidBytes = 7;

std::string spacedReply(std::string_view reply, std::size_t first, std::size_t last) {
    const std::vector<std::uint8_t> bytes = hexToBytes(replyData(reply, first, last));
    std::string text;
    for (const std::uint8_t byte : bytes) {
        text += (text.empty() ? "" : " ") + hexByte(byte);
    }
    return text;
}

std::string pageLine(const cards::CardImage& image, int page) {
    std::string bytes;
    for (const cards::ImageByte& byte : image.unit(page)) {
        bytes += (bytes.empty() ? "" : " ") + (byte ? hexByte(*byte) : std::string("--"));
    }
    return "page " + cards::numberText(page) + ": " + bytes + "  " + pageMeaning(image, page);
}

}  // namespace

int dumpExchanges(int pages) {
    return (pages + kPagesARead - 1) / kPagesARead + 1;
}

DumpResult dumpCard(Session& session, const DumpRequest& request) {
    DumpResult result;
    cards::CardLink link(session,
                         [](std::string_view reply) { return spacedReply(reply, 16, 22); });
    link.cancelWhen(request.cancelled);
    std::vector<std::uint8_t> pages;  // as read, four pages a read
    std::vector<std::uint8_t> uid;
    int end = 0;  // the first page the reader refused
    cards::CardAnswer answer = cards::CardAnswer::Done;
    for (int page = 0; page <= kLastPageByte; page += kPagesARead) {
        answer = link.exchange(readPages({request.all, std::to_string(page)}),
                               {{"93", cards::CardAnswer::NoSuchBlock}});
        if (answer != cards::CardAnswer::Done) {
            end = page;
            break;
        }
        const std::vector<std::uint8_t> data = hexToBytes(replyData(link.reply(), 0, 15));
        if (data.size() != kPagesARead * kPageBytes) {
            answer = link.stop("the reader's reply holds " + std::to_string(data.size()) +
                                   " bytes of pages instead of 16",
                               cards::ProcedureOutcome::Failed);
            end = page;
            break;
        }
        uid = hexToBytes(replyData(link.reply(), 16, 22));
        pages.insert(pages.end(), data.begin(), data.end());
        if (request.progress) {
            request.progress(page + kPagesARead);
        }
    }
    result.exchanges = link.exchanges();

    // The card ends somewhere among the last four pages read: a size the kind has says where.
    std::optional<cards::ImageShape> shape;
    if (answer == cards::CardAnswer::NoSuchBlock) {
        for (int size = std::max(end - kPagesARead + 1, 1); size <= end && !shape; ++size) {
            shape = imageShapeOf(size);
        }
    }
    if (shape) {
        result.image = cards::CardImage(*shape);
    }
    const int known =
        std::min<int>(result.image.shape.units, static_cast<int>(pages.size() / kPageBytes));
    for (int page = 0; page < known; ++page) {
        for (std::size_t i = 0; i < kPageBytes; ++i) {
            result.image.unit(page)[i] = pages[page * kPageBytes + i];
        }
    }
    result.anyRead = known > 0;
    if (uid.size() == kUidBytes) {
        result.image.uid = uid;
    }

    if (result.anyRead) {
        session.addLine("card " + link.identity() + ", " + result.image.shape.label);
        for (int page = 0; page < result.image.shape.units; ++page) {
            session.addLine(pageLine(result.image, page));
        }
        for (std::string& line : describeCard(result.image)) {
            session.addLine(std::move(line));
        }
    }
    if (answer == cards::CardAnswer::NoSuchBlock && shape) {
        result.outcome = cards::ProcedureOutcome::Complete;
        return result;
    }
    if (answer == cards::CardAnswer::NoSuchBlock) {
        session.addLine("not a size an Ultralight card has: the reader refused page " +
                        cards::numberText(end) + " after reading the pages before it");
        result.outcome = cards::ProcedureOutcome::Incomplete;
        return result;
    }
    if (answer == cards::CardAnswer::Done) {
        session.addLine(
            "the card answered for every page the reader can name: not an "
            "Ultralight card of a known size");
        result.outcome = cards::ProcedureOutcome::Incomplete;
        return result;
    }
    if (answer == cards::CardAnswer::Stopped) {
        session.addLine("stopped at page " + cards::numberText(end) + ": " + link.stopReason());
        result.outcome = link.stopOutcome();
        return result;
    }
    session.addLine("page " + cards::numberText(end) + " refused");
    result.outcome =
        result.anyRead ? cards::ProcedureOutcome::Incomplete : cards::ProcedureOutcome::Failed;
    return result;
}

}  // namespace rfid::ultralight
