#pragma once
// An editable drop-down list: the operator picks an entry or types any text, which is sent as
// typed but never joins the entries.

#include <QComboBox>
#include <QStringList>
#include <string_view>

// The list named `name` with `entries`, showing `startText` at once. When the text is one of
// the entries, that entry is also the list's start entry (ui/start_entry.h).
QComboBox* editableList(std::string_view name, const QStringList& entries, const QString& startText,
                        QWidget* parent = nullptr);
