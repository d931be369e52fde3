#pragma once
// The six visual styles of "风格1" to "风格6", addressed by index 0 to 5. Each is a palette on
// the Fusion style plus a short style sheet, applied to the whole application so that the help
// box and the menus follow the window.

inline constexpr int kStyleCount = 6;
inline constexpr int kStartStyle = 4;

// Applies style `index`; an index outside 0..5 changes nothing and returns false.
bool applyStyle(int index);

// The index applied last, or -1 before the first.
int currentStyle();
