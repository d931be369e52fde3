#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>

#include "link/ending_signals.h"

namespace rfid {
namespace {

constexpr std::array kEndingSignals = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

// The handler may run on any thread while another marks or unmarks a file, and may use only
// what is safe in a signal handler. Each slot's state counts its changes, its lowest bit set
// while it holds a file: the handler copies the name and removes the file only when the state
// did not change meanwhile, so it never removes a name half written.
struct Slot {
    std::atomic<std::uint32_t> state{0};
    char path[PATH_MAX];
};
static_assert(std::atomic<std::uint32_t>::is_always_lock_free);

std::array<Slot, kMostRemovedOnSignal> slots;
// Between the threads that mark and unmark; never taken by the handler.
std::mutex marking;
std::size_t marked = 0;
std::array<struct sigaction, kEndingSignals.size()> previousActions;

bool holdsFile(std::uint32_t state) {
    return (state & 1) != 0;
}

// The next state, holding a file or not.
std::uint32_t changed(std::uint32_t state, bool holding) {
    return ((state >> 1) + 1) << 1 | (holding ? 1 : 0);
}

extern "C" void removeMarkedAndEnd(int signal) {
    for (Slot& slot : slots) {
        const std::uint32_t before = slot.state.load();
        if (!holdsFile(before)) {
            continue;
        }
        char path[PATH_MAX];
        std::memcpy(path, slot.path, sizeof path);
        if (slot.state.load() == before) {
            ::unlink(path);
        }
    }
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

void arm() {
    struct sigaction action {};
    action.sa_handler = removeMarkedAndEnd;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
        ::sigaction(kEndingSignals[i], nullptr, &previousActions[i]);
        if (previousActions[i].sa_handler == SIG_DFL) {
            ::sigaction(kEndingSignals[i], &action, nullptr);
        }
    }
}

void disarm() {
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
        ::sigaction(kEndingSignals[i], &previousActions[i], nullptr);
    }
}

}  // namespace

bool removeOnEndingSignal(const std::string& path) {
    if (path.empty() || path.size() >= PATH_MAX) {
        return false;
    }
    const std::lock_guard lock(marking);
    for (Slot& slot : slots) {
        const std::uint32_t state = slot.state.load();
        if (holdsFile(state)) {
            continue;
        }
        std::memcpy(slot.path, path.c_str(), path.size() + 1);
        slot.state.store(changed(state, true));
        if (marked++ == 0) {
            arm();
        }
        return true;
    }
    return false;
}

void keepOnEndingSignal(const std::string& path) {
    const std::lock_guard lock(marking);
    for (Slot& slot : slots) {
        const std::uint32_t state = slot.state.load();
        if (holdsFile(state) && path == slot.path) {
            slot.state.store(changed(state, false));
            if (--marked == 0) {
                disarm();
            }
            return;
        }
    }
}

}  // namespace rfid
