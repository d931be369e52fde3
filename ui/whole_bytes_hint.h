#pragma once
// Fields that hold hex bytes are sent as typed: a block "8", a count "4" or a key "FF FF GG" goes
// into the frame as the frame builder leaves it, and the reader's "通讯错误" then reads like a
// cable fault. While such a field does not hold whole bytes, it gets a red frame and a tool tip
// saying what it holds and what a whole byte looks like; what is sent stays as typed.

#include <QString>

class QWidget;

// Watches every editable text field under `root` (edits, and the edit of an editable list)
// whose text is whole hex bytes now, as every hex field's start text is, unless the field was
// marked as a number field. Call it once the page is built.
void watchHexFields(QWidget* root);

// `field` holds a decimal number (a baud rate, milliseconds), not hex bytes.
void markNumberField(QWidget* field);

// Why `text` is not whole hex bytes (blanks between them allowed), for the tool tip; empty when
// it is.
QString notWholeBytesReason(const QString& text);
