#include "app/display_guard.h"

#include <QByteArray>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr const char* kNoDisplay =
    "rfid: no display found: the window needs one (rfidctl works without); check DISPLAY or "
    "WAYLAND_DISPLAY\n";

QtMessageHandler earlier = nullptr;

// A platform plugin that cannot start is fatal to Qt; what it found out is said once, here.
void onStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        std::fputs(kNoDisplay, stderr);
        std::_Exit(1);
    }
    // The plugin's own warnings before its fatal message ("could not connect to display") are
    // part of the same story.
    if (context.category != nullptr && QByteArray(context.category).startsWith("qt.qpa")) {
        return;
    }
    if (earlier != nullptr) {
        earlier(type, context, text);
    }
}

bool named(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

// Platforms that draw without a display server: offscreen, minimal, vnc, eglfs, linuxfb ...
bool needsDisplayServer() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    return platform.isEmpty() || platform.startsWith("xcb") || platform.startsWith("wayland");
}

}  // namespace

DisplayGuard::DisplayGuard() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    if (needsDisplayServer() && !named("DISPLAY") && !named("WAYLAND_DISPLAY")) {
        std::fputs(kNoDisplay, stderr);
        std::exit(1);
    }
#endif
    earlier = qInstallMessageHandler(onStartMessage);
}

DisplayGuard::~DisplayGuard() {
    qInstallMessageHandler(earlier);
}
