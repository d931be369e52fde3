// The card link of dumps and restores: how each reply sorts, that a second card stops it, and
// the ranges text and wrapped lines of its summaries.

#include "cards/common/card_link.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "cards/common/ranges.h"
#include "cards/common/wrapped_lines.h"
#include "link/reply.h"
#include "support/fake_reader.h"

namespace rfid {
namespace {

using cards::CardAnswer;
using cards::ProcedureOutcome;

const std::vector<cards::Refusal> kRefusals = {{"8C", CardAnswer::WrongKey},
                                               {"94", CardAnswer::Refused}};

std::string identityOf(std::string_view reply) {
    return replyData(reply, 0, 1);
}

// Its report is left out, whatever its texts.
Operation anyOperation() {
    Operation op;
    op.command = "20";
    return op;
}

TEST(CardLink, SortsEachReply) {
    struct Case {
        const char* name;
        std::string reply;
        CardAnswer answer;
        std::string stopReason;
        ProcedureOutcome stopOutcome;
    };
    const std::vector<Case> cases = {
        {"success", "AA0003001234BB", CardAnswer::Done, "", ProcedureOutcome::Complete},
        {"a refusal of the list", "AA0002018C8FBB", CardAnswer::WrongKey, "",
         ProcedureOutcome::Complete},
        {"the list's other refusal", "AA00020194BBBB", CardAnswer::Refused, "",
         ProcedureOutcome::Complete},
        {"a code not in the list", "AA00020183AABB", CardAnswer::Stopped,
         "the reader answered 83 卡不存在....", ProcedureOutcome::Failed},
        {"no reply", "", CardAnswer::Stopped, "the reader did not answer",
         ProcedureOutcome::NoReply},
        {"a damaged status", "AA0002058C8FBB", CardAnswer::Stopped,
         "the reply was damaged (status 05)", ProcedureOutcome::NoReply},
    };
    for (const Case& c : cases) {
        testing::SessionFixture f;
        f.reader.replies = {c.reply};
        cards::CardLink link(f.session, identityOf);
        EXPECT_EQ(link.exchange(anyOperation(), kRefusals), c.answer) << c.name;
        EXPECT_EQ(link.stopReason(), c.stopReason) << c.name;
        EXPECT_EQ(link.stopOutcome(), c.stopOutcome) << c.name;
        EXPECT_EQ(link.exchanges(), 1) << c.name;
        EXPECT_TRUE(f.lines.empty()) << c.name << ": the link prints no report";
    }
}

TEST(CardLink, AnotherCardStopsIt) {
    testing::SessionFixture f;
    f.reader.replies = {"AA0003001234BB", "AA0003001234BB", "AA0003005678BB"};
    cards::CardLink link(f.session, identityOf);
    EXPECT_EQ(link.exchange(anyOperation(), kRefusals), CardAnswer::Done);
    EXPECT_EQ(link.exchange(anyOperation(), kRefusals), CardAnswer::Done);
    EXPECT_EQ(link.identity(), "1234");
    EXPECT_EQ(link.exchange(anyOperation(), kRefusals), CardAnswer::Stopped);
    EXPECT_EQ(link.stopReason(),
              "another card (UID 5678) answered in place of UID 1234: keep one card in the field");
    EXPECT_EQ(link.stopOutcome(), ProcedureOutcome::Incomplete);
}

TEST(CardLink, SendsNothingOnceTheSessionStops) {
    testing::SessionFixture f;
    f.session.requestStop();
    cards::CardLink link(f.session, identityOf);
    EXPECT_EQ(link.exchange(anyOperation(), kRefusals), CardAnswer::Stopped);
    EXPECT_EQ(link.stopReason(), "stopped");
    EXPECT_TRUE(f.reader.written.empty());
    EXPECT_EQ(link.exchanges(), 0);
}

// A question about the field: its reply names no card, so it neither sets the card's identity
// nor stops the link when it fails.
TEST(CardLink, AskNeitherNamesTheCardNorStops) {
    testing::SessionFixture f;
    f.reader.replies = {"AA0003005678BB", "AA00020183AABB", "", "AA0003001234BB"};
    cards::CardLink link(f.session, identityOf);
    const std::optional<std::string> reply = link.ask(anyOperation());
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->substr(0, 14), "AA0003005678BB");
    EXPECT_EQ(link.ask(anyOperation()), std::nullopt);
    EXPECT_EQ(link.ask(anyOperation()), std::nullopt);
    EXPECT_EQ(link.stopReason(), "");
    EXPECT_EQ(link.exchange(anyOperation(), kRefusals), CardAnswer::Done);
    EXPECT_EQ(link.identity(), "1234");
    EXPECT_EQ(link.exchanges(), 4);
    EXPECT_TRUE(f.lines.empty());
}

TEST(Ranges, JoinNeighboursUnderTheNoun) {
    struct Case {
        const char* noun;
        std::vector<int> numbers;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"block", {0x2A}, "block 2A"},
        {"block", {0x14, 0x15, 0x16, 0x17, 0x2A}, "blocks 14-17, 2A"},
        {"page", {3, 5}, "pages 03, 05"},
        {"page", {0, 1, 2, 0xFF}, "pages 00-02, FF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cards::ranges(c.noun, c.numbers), c.text);
    }
}

TEST(WrappedLines, BreakAfterTheLastCommaOrSemicolonThatFits) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t width;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"fits", "a, b; c", 9, {"> a, b; c"}},
        {"exactly the width", "abc, de", 9, {"> abc, de"}},
        {"the later break wins", "a; b, c, dddd", 10, {"> a; b, c,", "+ dddd"}},
        {"a semicolon later than a comma", "a, b; cccc", 7, {"> a, b;", "+ cccc"}},
        {"several lines", "aa, bb, cc, dd", 7, {"> aa,", "+ bb,", "+ cc,", "+ dd"}},
        {"a colon where no comma or semicolon is",
         "stopped: aaaa bbbb",
         12,
         {"> stopped:", "+ aaaa bbbb"}},
        {"a comma before a colon", "a, b: cccc", 9, {"> a,", "+ b: cccc"}},
        {"no break: whole however wide", "abcdefghij", 5, {"> abcdefghij"}},
        {"a part too wide stays whole", "a, bcdefghij", 6, {"> a,", "+ bcdefghij"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cards::wrappedLines(c.text, "> ", "+ ", c.width), c.lines) << c.name;
    }
}

}  // namespace
}  // namespace rfid
