#pragma once
// An editable drop-down list: the operator picks an entry or types any text, which is sent as
// typed but never joins the entries.

#include <QComboBox>
#include <QStringList>
#include <string_view>

// The list named `name` with `entries`, showing `startText` (its entry when it has one).
QComboBox* editableList(std::string_view name, const QStringList& entries, const QString& startText,
                        QWidget* parent = nullptr);
