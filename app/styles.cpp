#include "app/styles.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <array>

namespace {

struct Style {
    const char* window;     // window and group backgrounds
    const char* base;       // text fields, lists, the log
    const char* text;       // text on window and base
    const char* button;     // button faces
    const char* highlight;  // selection and accents
    const char* highlightedText;
    const char* accent;  // group titles and the status bar
};

// Every pairing of text and background keeps a contrast a reader can take in at a glance.
constexpr std::array<Style, kStyleCount> kStyles = {{
    // 风格1: classic grey
    {"#d4d0c8", "#ffffff", "#000000", "#d4d0c8", "#0a246a", "#ffffff", "#0a246a"},
    // 风格2: ocean blue
    {"#dfeaf5", "#ffffff", "#0b1f33", "#c4d9ee", "#1f5f99", "#ffffff", "#1f5f99"},
    // 风格3: forest green
    {"#e3eee0", "#fbfdf9", "#14280f", "#c9dec2", "#2f6b2a", "#ffffff", "#2f6b2a"},
    // 风格4: sand
    {"#f1e9d8", "#fffdf7", "#2e2110", "#e2d3b3", "#8a5a14", "#ffffff", "#7a4e10"},
    // 风格5: slate, the start style
    {"#e8ecf1", "#ffffff", "#1b2430", "#d3dae3", "#3b6ea8", "#ffffff", "#2c4f7c"},
    // 风格6: night
    {"#2b2f36", "#1e2127", "#e6e9ee", "#3a404a", "#4f8fd6", "#ffffff", "#8fc1ff"},
}};

int applied = -1;

QPalette paletteOf(const Style& style) {
    QPalette palette;
    const QColor window(style.window), base(style.base), text(style.text), button(style.button);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, button);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::ToolTipBase, base);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, QColor(style.accent));
    palette.setColor(QPalette::Highlight, QColor(style.highlight));
    palette.setColor(QPalette::HighlightedText, QColor(style.highlightedText));
    palette.setColor(QPalette::Link, QColor(style.accent));
    palette.setColor(QPalette::BrightText, QColor(style.highlightedText));
    const QColor muted = text.lightness() > 128 ? text.darker(160) : text.lighter(300);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, muted);
    }
    return palette;
}

QString styleSheetOf(const Style& style) {
    return QStringLiteral(
               "QGroupBox { font-weight: bold; }"
               "QGroupBox::title { color: %1; }"
               "QStatusBar { background: %2; color: %3; }"
               "QStatusBar QLabel, QStatusBar LoopStatisticsPanel { color: %3; }")
        .arg(QLatin1String(style.accent), QLatin1String(style.button), QLatin1String(style.text));
}

}  // namespace

bool applyStyle(int index) {
    if (index < 0 || index >= kStyleCount) {
        return false;
    }
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (app == nullptr) {
        return false;
    }
    if (app->style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0) {
        QApplication::setStyle(QStringLiteral("Fusion"));
    }
    const Style& style = kStyles[static_cast<std::size_t>(index)];
    QApplication::setPalette(paletteOf(style));
    app->setStyleSheet(styleSheetOf(style));
    applied = index;
    return true;
}

int currentStyle() {
    return applied;
}
