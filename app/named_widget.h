#pragma once
// Every control is created with its object name: tests find controls by it, and the window's
// tables (loop boxes cleared on a page change, list start entries) name them.

#include <QString>
#include <string_view>
#include <utility>

template <typename Widget, typename... Args>
Widget* named(const char* name, Args&&... args) {
    auto* widget = new Widget(std::forward<Args>(args)...);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// The core's texts are UTF-8.
inline QString qtText(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}
