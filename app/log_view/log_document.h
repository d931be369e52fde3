#pragma once
// The text the log view shows: the appended lines of its store, as the operator has edited
// them. The text is a list of pieces, each a run of consecutive lines either of the store or of
// the lines the operator's edits made; an edit replaces a run of lines and keeps the pieces it
// took out, so that undoing it costs a few pieces however many lines it spanned (clearing a log
// of millions of lines included). Appended lines always go to the end and are no edit: undo
// never removes them.
//
// An empty text has no lines; after an appended empty line it has one, empty.

#include <compare>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/log_view/log_store.h"

class LogDocument {
public:
    // Where an edit leaves the cursor, or where it was before; kept with the undo step.
    struct Place {
        std::size_t line = 0;
        std::size_t column = 0;
        auto operator<=>(const Place&) const = default;
    };

    void append(std::string_view line);

    std::size_t lineCount() const { return lineCount_; }
    bool isEmpty() const { return lineCount_ == 0; }
    // Valid until the next edit or undo.
    std::string_view line(std::size_t index) const;

    // Replaces `count` lines from `first` on with `lines`, as one step the operator can undo;
    // `before` is where the cursor stood. Replacing every line by one empty line leaves no line.
    void replace(std::size_t first, std::size_t count, std::span<const std::string> lines,
                 Place before);
    // Like replace, but joined to the last step when that one was typing too: undo then takes
    // back a typed word at once.
    void type(std::size_t first, std::size_t count, std::span<const std::string> lines,
              Place before);

    bool canUndo() const { return !undo_.empty(); }
    // Takes back the last step; returns where the cursor stood before it.
    Place undo();

    // Forgets every line and every step.
    void clear();

    // The store behind the document; its lines outlive every edit.
    const LogStore& store() const { return store_; }
    // See LogStore::keepTextIn.
    void keepTextIn(const std::string& folder) { store_.keepTextIn(folder); }

private:
    enum class Source : unsigned char { Store, Edited };
    struct Piece {
        Source source;
        std::size_t first;
        std::size_t count;
    };
    struct Step {
        std::size_t first;
        std::size_t inserted;
        std::vector<Piece> removed;
        Place before;
    };

    // Swaps `count` lines from `first` on for `replacement`; returns the pieces taken out.
    std::vector<Piece> swap(std::size_t first, std::size_t count, std::vector<Piece> replacement);
    // Splits the piece holding line `index` so that a piece starts there; returns that piece's
    // position in the list (the list's size at the end of the text).
    std::size_t splitAt(std::size_t index);
    void recount();
    void record(std::size_t first, std::size_t count, std::span<const std::string> lines,
                Place before, bool typing);

    LogStore store_;
    std::vector<std::string> edited_;
    std::vector<Piece> pieces_;
    // The line each piece starts at.
    std::vector<std::size_t> pieceStarts_;
    std::size_t lineCount_ = 0;
    std::vector<Step> undo_;
    // The last step was typing: more typing over the lines it left joins it.
    bool typingJoinable_ = false;
};
