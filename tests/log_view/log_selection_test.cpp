#include "app/log_view/log_selection.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Place = LogSelection::Place;
using Move = LogSelection::Move;
using Lines = std::vector<std::string>;

Lines linesOf(const LogDocument& document) {
    Lines lines;
    for (std::size_t i = 0; i < document.lineCount(); ++i) {
        lines.emplace_back(document.line(i));
    }
    return lines;
}

std::string placeText(Place place) {
    return "{" + std::to_string(place.line) + "," + std::to_string(place.column) + "}";
}

// A text, where the anchor and the cursor stand in it, what the operator does, and what that
// leaves. Columns count UTF-16 units: 😀 takes two.
struct Case {
    const char* name;
    Lines lines;
    Place anchor;
    Place cursor;
    std::function<void(LogSelection&)> act;
    Lines linesAfter;
    Place anchorAfter;
    Place cursorAfter;
};

std::function<void(LogSelection&)> move(Move to, bool keepAnchor = false) {
    return [to, keepAnchor](LogSelection& s) { s.moveTo(s.moved(to, 3), keepAnchor); };
}

std::function<void(LogSelection&)> type(const char* text) {
    return [text](LogSelection& s) { s.type(QString::fromUtf8(text)); };
}

std::function<void(LogSelection&)> deleting(bool forward, bool expected = true) {
    return [forward, expected](LogSelection& s) { EXPECT_EQ(s.deleteAround(forward), expected); };
}

TEST(LogSelection, MovesSelectsAndEditsAsTheOperatorExpects) {
    const Lines five = {"l0", "l1", "l2", "l3", "l4"};
    const std::vector<Case> cases = {
        // Moves.
        {"next character steps over a surrogate pair",
         {"a😀b"},
         {0, 1},
         {0, 1},
         move(Move::NextCharacter),
         {"a😀b"},
         {0, 3},
         {0, 3}},
        {"previous character steps back over a surrogate pair",
         {"a😀b"},
         {0, 3},
         {0, 3},
         move(Move::PreviousCharacter),
         {"a😀b"},
         {0, 1},
         {0, 1}},
        {"next character at a line's end goes to the next line",
         {"ab", "cd"},
         {0, 2},
         {0, 2},
         move(Move::NextCharacter),
         {"ab", "cd"},
         {1, 0},
         {1, 0}},
        {"next character at the text's end stays",
         {"ab"},
         {0, 2},
         {0, 2},
         move(Move::NextCharacter),
         {"ab"},
         {0, 2},
         {0, 2}},
        {"previous character at a line's start goes to the line before's end",
         {"ab", "cd"},
         {1, 0},
         {1, 0},
         move(Move::PreviousCharacter),
         {"ab", "cd"},
         {0, 2},
         {0, 2}},
        {"next line onto a shorter one ends at its end",
         {"abcdef", "ab"},
         {0, 5},
         {0, 5},
         move(Move::NextLine),
         {"abcdef", "ab"},
         {1, 2},
         {1, 2}},
        {"a page down stops at the last line",
         five,
         {3, 1},
         {3, 1},
         move(Move::NextPage),
         five,
         {4, 1},
         {4, 1}},
        {"a page up stops at the first line",
         five,
         {1, 0},
         {1, 0},
         move(Move::PreviousPage),
         five,
         {0, 0},
         {0, 0}},
        {"selecting to the line's end keeps the anchor",
         {"abc", "d"},
         {0, 1},
         {0, 1},
         move(Move::EndOfLine, true),
         {"abc", "d"},
         {0, 1},
         {0, 3}},
        {"a move without shift drops the selection",
         {"abc", "d"},
         {0, 0},
         {1, 1},
         move(Move::StartOfLine),
         {"abc", "d"},
         {1, 0},
         {1, 0}},
        {"start and end of an empty text are its start",
         {},
         {0, 0},
         {0, 0},
         move(Move::EndOfText),
         {},
         {0, 0},
         {0, 0}},
        {"a place beyond the text is its end",
         {"ab", "cde"},
         {0, 0},
         {0, 0},
         [](LogSelection& s) {
             s.moveTo({9, 9}, false);
         },
         {"ab", "cde"},
         {1, 3},
         {1, 3}},
        // Selections.
        {"a double click takes the card number under it",
         {"PM  卡号: 1000000001  AA"},
         {0, 0},
         {0, 0},
         [](LogSelection& s) {
             s.selectWordAt({0, 13});
         },
         {"PM  卡号: 1000000001  AA"},
         {0, 8},
         {0, 18}},
        {"a double click between blanks takes nothing",
         {"a  b"},
         {0, 0},
         {0, 0},
         [](LogSelection& s) {
             s.selectWordAt({0, 2});
         },
         {"a  b"},
         {0, 2},
         {0, 2}},
        {"select all",
         {"ab", "cde"},
         {1, 1},
         {1, 1},
         [](LogSelection& s) { s.selectAll(); },
         {"ab", "cde"},
         {0, 0},
         {1, 3}},
        // Edits.
        {"typing inserts at the cursor",
         {"abcd"},
         {0, 2},
         {0, 2},
         type("XY"),
         {"abXYcd"},
         {0, 4},
         {0, 4}},
        {"typing replaces a selection over lines",
         {"abc", "def", "ghi"},
         {2, 2},
         {0, 1},
         type("Z"),
         {"aZi"},
         {0, 2},
         {0, 2}},
        {"a typed CR LF splits the line once",
         {"abcd"},
         {0, 2},
         {0, 2},
         type("x\r\ny"),
         {"abx", "ycd"},
         {1, 1},
         {1, 1}},
        {"a lone CR splits it too",
         {"abcd"},
         {0, 2},
         {0, 2},
         type("\r"),
         {"ab", "cd"},
         {1, 0},
         {1, 0}},
        {"typing into an empty text makes its first line",
         {},
         {0, 0},
         {0, 0},
         type("读"),
         {"读"},
         {0, 1},
         {0, 1}},
        {"delete at a line's end joins the next line",
         {"ab", "cd"},
         {0, 2},
         {0, 2},
         deleting(true),
         {"abcd"},
         {0, 2},
         {0, 2}},
        {"backspace at a line's start joins it to the line before",
         {"ab", "cd"},
         {1, 0},
         {1, 0},
         deleting(false),
         {"abcd"},
         {0, 2},
         {0, 2}},
        {"backspace takes a whole surrogate pair",
         {"a😀"},
         {0, 3},
         {0, 3},
         deleting(false),
         {"a"},
         {0, 1},
         {0, 1}},
        {"delete takes a whole surrogate pair",
         {"😀b"},
         {0, 0},
         {0, 0},
         deleting(true),
         {"b"},
         {0, 0},
         {0, 0}},
        {"backspace at the text's start does nothing",
         {"ab"},
         {0, 0},
         {0, 0},
         deleting(false, false),
         {"ab"},
         {0, 0},
         {0, 0}},
        {"delete at the text's end does nothing",
         {"ab"},
         {0, 2},
         {0, 2},
         deleting(true, false),
         {"ab"},
         {0, 2},
         {0, 2}},
        {"delete with a selection takes only the selection",
         {"abcdef"},
         {0, 4},
         {0, 1},
         deleting(true),
         {"aef"},
         {0, 1},
         {0, 1}},
        {"replacing everything by nothing leaves no line",
         {"ab", "", "cd"},
         {0, 1},
         {0, 1},
         [](LogSelection& s) { s.replace({}, s.endPlace(), {}, false); },
         {},
         {0, 0},
         {0, 0}},
        // Undo.
        {"undo puts the cursor back where it stood before the edit",
         {"ab"},
         {0, 1},
         {0, 1},
         [](LogSelection& s) {
             s.type("X");
             s.moveTo({0, 0}, false);
             EXPECT_TRUE(s.undo());
         },
         {"ab"},
         {0, 1},
         {0, 1}},
        {"undo takes back a typed word at once",
         {"ab"},
         {0, 1},
         {0, 1},
         [](LogSelection& s) {
             s.type("x");
             s.type("y");
             EXPECT_TRUE(s.undo());
         },
         {"ab"},
         {0, 1},
         {0, 1}},
        {"undo with no edit does nothing",
         {"ab"},
         {0, 2},
         {0, 2},
         [](LogSelection& s) { EXPECT_FALSE(s.undo()); },
         {"ab"},
         {0, 2},
         {0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogDocument document;
        for (const std::string& line : c.lines) {
            document.append(line);
        }
        LogSelection selection(document);
        selection.moveTo(c.anchor, false);
        selection.moveTo(c.cursor, true);
        c.act(selection);
        EXPECT_EQ(linesOf(document), c.linesAfter);
        EXPECT_EQ(placeText(selection.anchor()), placeText(c.anchorAfter));
        EXPECT_EQ(placeText(selection.cursor()), placeText(c.cursorAfter));
    }
}

TEST(LogSelection, SelectedTextJoinsTheLinesItSpans) {
    LogDocument document;
    for (const char* line : {"ab", "cd", "ef"}) {
        document.append(line);
    }
    LogSelection selection(document);
    EXPECT_EQ(selection.selectedText(), QString());
    selection.moveTo({2, 1}, false);
    selection.moveTo({0, 1}, true);
    EXPECT_EQ(selection.selectedText(), QStringLiteral("b\ncd\ne"));
    selection.moveTo({1, 0}, false);
    selection.moveTo({1, 2}, true);
    EXPECT_EQ(selection.selectedText(), QStringLiteral("cd"));
}

}  // namespace
