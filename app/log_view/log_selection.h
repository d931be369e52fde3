#pragma once
// The log view's cursor and selection over its document, and what the operator does with them:
// moves, word and whole-text selection, typing, deleting, replacing the selection, and undo.
// Free of widgets, so that it is tested as a table: the view maps keys and pixels to these calls
// and draws the result.
//
// A column counts UTF-16 code units of the line, as QString does: a character beyond the 16-bit
// range takes two, and the cursor never stands between them.

#include <QString>
#include <cstddef>

#include "app/log_view/log_document.h"

class LogSelection {
public:
    using Place = LogDocument::Place;

    explicit LogSelection(LogDocument& document) : document_(document) {}

    // The text of line `index`; empty past the last line.
    QString line(std::size_t index) const;

    Place cursor() const { return cursor_; }
    Place anchor() const { return anchor_; }
    bool hasSelection() const { return cursor_ != anchor_; }
    Place start() const;
    Place end() const;
    // The selected lines joined by '\n'.
    QString selectedText() const;

    // The end of the last line; the start of an empty text.
    Place endPlace() const;
    // `place` moved onto the text: its line at most the last, its column at most the line's end.
    Place clamped(Place place) const;

    enum class Move {
        NextCharacter,
        PreviousCharacter,
        NextLine,
        PreviousLine,
        NextPage,
        PreviousPage,
        StartOfLine,
        EndOfLine,
        StartOfText,
        EndOfText,
    };
    // Where `move` takes the cursor; a page is `pageLines` lines.
    Place moved(Move move, std::size_t pageLines) const;
    // Puts the cursor at `place` (clamped); the anchor stays where it was when `keepAnchor`,
    // which selects what lies between, else it follows the cursor.
    void moveTo(Place place, bool keepAnchor);
    // Selects the run of non-blank characters around `place` (a card number, a stamp, a frame).
    void selectWordAt(Place place);
    void selectAll();
    // Cursor and anchor back to the start, for a text cleared without an edit.
    void reset() { cursor_ = anchor_ = {}; }

    // Replaces the text from `from` to `to` (either order) by `text`, whose line breaks (CR LF,
    // CR or LF) start new lines, as one edit the operator can undo; `typing` joins it to the
    // typing before it. The cursor ends after the inserted text, with nothing selected.
    void replace(Place from, Place to, const QString& text, bool typing);
    // The same over the selection (or at the cursor), as typing.
    void type(const QString& text) { replace(anchor_, cursor_, text, true); }
    // Deletes the selection, else the character after the cursor (`forward`) or before it,
    // joining lines at a line's end or start. False when there was nothing to delete.
    bool deleteAround(bool forward);
    // Takes back the last edit and puts the cursor where it stood before it. False when there is
    // none.
    bool undo();

private:
    // The place one character after (`forward`) or before the cursor, across line ends.
    Place step(bool forward) const;

    LogDocument& document_;
    Place cursor_;
    Place anchor_;
};
