#pragma once
// The window needs a display. Without one (neither DISPLAY nor WAYLAND_DISPLAY where the
// platform is X11 or Wayland, or a display that cannot be reached), Qt would print several lines
// ending in "Reinstalling the application may fix this problem" and abort; the program says in
// one line that no display was found and exits 1 instead.

class DisplayGuard {
public:
    // Exits at once when the platform needs a display that the environment does not name; else
    // watches the GUI's start for a display that cannot be reached.
    DisplayGuard();
    // The GUI has started: Qt's messages are Qt's again.
    ~DisplayGuard();
    DisplayGuard(const DisplayGuard&) = delete;
    DisplayGuard& operator=(const DisplayGuard&) = delete;
};
