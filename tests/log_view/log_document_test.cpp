// The document against the plainest model of it: a vector of lines and a stack of copies for
// undo. Random runs of appends, edits, typing, undos and clears must agree line for line.

#include "app/log_view/log_document.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

struct Model {
    Lines lines;
    std::vector<Lines> undo;
    // Where the last typing step replaced lines, to join the next typing to it.
    bool lastWasTyping = false;
    std::size_t typedFirst = 0;
    std::size_t typedCount = 0;

    void replace(std::size_t first, std::size_t count, const Lines& with, bool typing) {
        first = std::min(first, lines.size());
        count = std::min(count, lines.size() - first);
        const bool joins = typing && lastWasTyping && typedFirst == first && typedCount == count;
        if (!joins) {
            undo.push_back(lines);
        }
        const auto at = lines.begin() + static_cast<std::ptrdiff_t>(first);
        lines.erase(at, at + static_cast<std::ptrdiff_t>(count));
        const bool emptiesText = lines.empty() && with.size() == 1 && with.front().empty();
        if (!emptiesText) {
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(first), with.begin(),
                         with.end());
        }
        lastWasTyping = typing;
        typedFirst = first;
        typedCount = emptiesText ? 0 : with.size();
    }
};

Lines contents(const LogDocument& document) {
    Lines lines;
    for (std::size_t i = 0; i < document.lineCount(); ++i) {
        lines.emplace_back(document.line(i));
    }
    return lines;
}

TEST(LogDocument, AgreesWithAPlainListOfLinesThroughRandomEditsAndUndos) {
    std::mt19937 random(7);
    for (int run = 0; run < 200; ++run) {
        LogDocument document;
        Model model;
        int serial = 0;
        for (int step = 0; step < 60; ++step) {
            const auto pick = [&](std::size_t bound) {
                return std::uniform_int_distribution<std::size_t>(0, bound)(random);
            };
            const std::size_t action = pick(9);
            if (action < 4) {
                const std::string line = pick(5) == 0 ? "" : "line " + std::to_string(serial++);
                document.append(line);
                model.lines.push_back(line);
            } else if (action < 8) {
                const std::size_t first = pick(model.lines.size());
                const std::size_t count = pick(3);
                Lines with;
                for (std::size_t i = 0, n = pick(3); i <= n; ++i) {
                    with.push_back(pick(4) == 0 ? "" : "edit " + std::to_string(serial++));
                }
                const bool typing = action >= 6;
                const LogDocument::Place before{first, 0};
                if (typing) {
                    document.type(first, count, with, before);
                } else {
                    document.replace(first, count, with, before);
                }
                model.replace(first, count, with, typing);
            } else if (action == 8) {
                ASSERT_EQ(document.canUndo(), !model.undo.empty());
                if (!model.undo.empty()) {
                    document.undo();
                    // What was appended after the undone step stays: the model's copy lacks
                    // those lines, which are the document's last ones.
                    const std::size_t appendedSince =
                        document.lineCount() - model.undo.back().size();
                    Lines restored = model.undo.back();
                    restored.insert(restored.end(),
                                    model.lines.end() - static_cast<std::ptrdiff_t>(appendedSince),
                                    model.lines.end());
                    model.lines = restored;
                    model.undo.pop_back();
                }
                model.lastWasTyping = false;
            } else {
                document.replace(0, document.lineCount(), Lines{""}, {});
                model.replace(0, model.lines.size(), Lines{""}, false);
            }
            ASSERT_EQ(contents(document), model.lines) << "run " << run << " step " << step;
        }
    }
}

TEST(LogDocument, ClearingMillionsOfLinesAndUndoingItKeepsEveryLine) {
    LogDocument document;
    for (int i = 0; i < 1000000; ++i) {
        document.append("03:04:05 PM  line " + std::to_string(i));
    }
    document.replace(500000, 1, Lines{"typed", "in the middle"}, {});
    document.replace(0, document.lineCount(), Lines{""}, {});
    EXPECT_TRUE(document.isEmpty());
    document.append("after");
    document.undo();
    ASSERT_EQ(document.lineCount(), 1000002u);
    EXPECT_EQ(document.line(500000), "typed");
    EXPECT_EQ(document.line(500001), "in the middle");
    EXPECT_EQ(document.line(500002), "03:04:05 PM  line 500001");
    EXPECT_EQ(document.line(1000001), "after");
    document.undo();
    EXPECT_EQ(document.line(500000), "03:04:05 PM  line 500000");
    EXPECT_EQ(document.lineCount(), 1000001u);
}

// In memory, in a file of its own (whose full chunks go back to the file cache), and with a
// folder where no file can be made: every line reads back whole, and a line read before later
// appends stays valid after them.
TEST(LogStore, KeepsLinesWholeAcrossChunksOfAnySize) {
    const std::string folder = ::testing::TempDir();
    const struct {
        const char* name;
        std::optional<std::string> textFolder;
    } stores[] = {
        {"in memory", std::nullopt},
        {"in a file", folder},
        {"no such folder", folder + "/no/such/folder"},
    };
    for (const auto& each : stores) {
        LogStore store;
        if (each.textFolder) {
            store.keepTextIn(*each.textFolder);
        }
        std::vector<std::string> lines;
        std::mt19937 random(3);
        std::string_view early;
        for (int i = 0; i < 3000; ++i) {
            const std::size_t size = i % 500 == 0 ? (5u << 20) : random() % 5000;
            lines.push_back(std::string(size, static_cast<char>('a' + i % 26)));
            store.append(lines.back());
            if (i == 10) {
                early = store.line(10);
            }
        }
        ASSERT_EQ(store.size(), lines.size()) << each.name;
        EXPECT_EQ(early, lines[10]) << each.name;
        store.releaseReadText();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            ASSERT_EQ(store.line(i), lines[i]) << each.name << " " << i;
        }
    }
}

}  // namespace
