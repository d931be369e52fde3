#pragma once
// Every control is created with its object name: tests find controls by it, as the operator's
// documentation does.

#include <QString>
#include <QStringList>
#include <string_view>
#include <utility>

template <typename Widget, typename... Args>
Widget* named(std::string_view name, Args&&... args) {
    auto* widget = new Widget(std::forward<Args>(args)...);
    widget->setObjectName(QLatin1String(name.data(), static_cast<qsizetype>(name.size())));
    return widget;
}

// The core's texts are UTF-8.
inline QString qtText(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// A list of the core's texts, as a list's entries.
template <typename Texts>
QStringList qtTexts(const Texts& texts) {
    QStringList list;
    for (const auto& text : texts) {
        list.append(qtText(text));
    }
    return list;
}
