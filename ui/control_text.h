#pragma once
// What the operator typed or chose in a control, as the core's text: UTF-8, sent as typed.

#include <QComboBox>
#include <QLineEdit>
#include <string>

inline std::string textOf(const QLineEdit* field) {
    return field->text().toStdString();
}

// The text shown, whether the operator picked an entry or typed over it.
inline std::string textOf(const QComboBox* list) {
    return list->currentText().toStdString();
}
