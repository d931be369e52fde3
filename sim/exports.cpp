// The library's C interface: the two exchange functions every reader library has, and the
// control functions of sim/control.h. One simulator per process, behind one lock.

#include <atomic>
#include <chrono>
#include <mutex>
#include <span>
#include <string>
#include <thread>

#include "sim/card_families.h"
#include "sim/control.h"
#include "sim/simulator.h"

namespace {

std::mutex& lock() {
    static std::mutex mutex;
    return mutex;
}

// Built on first use. Each caller here takes lock() first and keeps it until done with the
// reference.
rfid::sim::Simulator& simulator() {
    static rfid::sim::Simulator instance(rfid::sim::cardFamilies());
    return instance;
}

// Atomic because hidReadData loads it and rfidsim_set_latency_ms stores it without taking the
// lock.
std::atomic<int> latencyMs{0};

// Per thread, so that a caller's text cannot change under it while another thread fails.
thread_local std::string lastError;

// Returns 1, the failure result of the control functions, so a caller can record the text and
// leave in one statement.
int fail(std::string text) {
    lastError = std::move(text);
    return 1;
}

}  // namespace

extern "C" {

RFIDSIM_EXPORT int hidWriteData(int, int count, unsigned char* bytes) {
    // A null pointer is accepted with a count of 0, which gives the simulator an empty write.
    if (count < 0 || (bytes == nullptr && count > 0)) {
        return -1;
    }
    const std::lock_guard guard(lock());
    return simulator().write(
        std::span<const unsigned char>(bytes, static_cast<std::size_t>(count)));
}

RFIDSIM_EXPORT int hidReadData(int, int size, unsigned char* buffer) {
    // Sleeping outside the lock lets other threads and the control functions go on meanwhile.
    if (const int ms = latencyMs.load(); ms > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
    // Checked after the sleep, so a call without a usable buffer also waits out the set latency
    // before it returns 0.
    if (size <= 0 || buffer == nullptr) {
        return 0;
    }
    const std::lock_guard guard(lock());
    return simulator().read(std::span<unsigned char>(buffer, static_cast<std::size_t>(size)));
}

void rfidsim_reset(void) {
    const std::lock_guard guard(lock());
    simulator().reset();
    latencyMs = 0;
}

int rfidsim_load_field(const char* json) {
    if (json == nullptr) {
        return fail("no field description given");
    }
    const std::lock_guard guard(lock());
    std::string error = simulator().loadField(json);
    if (!error.empty()) {
        return fail(std::move(error));
    }
    lastError.clear();
    return 0;
}

// The pointer leads into the calling thread's own text. It holds until that thread's next control
// call sets or clears the text.
const char* rfidsim_last_error(void) {
    return lastError.c_str();
}

int rfidsim_inject_fault(int fault, int code, int times) {
    const std::lock_guard guard(lock());
    if (!simulator().injectFault(fault, code, times)) {
        return fail("unknown fault " + std::to_string(fault) + " or error code " +
                    std::to_string(code) + " outside 0..255");
    }
    lastError.clear();
    return 0;
}

// Negative values count as 0. A read already sleeping keeps the latency it loaded; the next one
// takes the new value.
void rfidsim_set_latency_ms(int ms) {
    latencyMs = ms > 0 ? ms : 0;
}

const char* rfidsim_list_cards(void) {
    static const char* const kDigits = "0123456789ABCDEF";
    // Outlives the call, so the returned pointer stays good after the lock is released, until the
    // same thread asks for the list again.
    thread_local std::string list;
    list.clear();
    const std::lock_guard guard(lock());
    for (const rfid::sim::FieldCard& card : simulator().reader().cards()) {
        list += card.present ? '1' : '0';
        list += ' ';
        list += card.family;
        list += ' ';
        for (std::size_t i = 0; i < card.identifier.size(); ++i) {
            if (i > 0) {
                list += ' ';
            }
            // High half first: 0xA5 gives A from 0xA5 >> 4 = 10, then 5 from 0xA5 & 0x0F = 5.
            list += kDigits[card.identifier[i] >> 4];
            list += kDigits[card.identifier[i] & 0x0F];
        }
        list += '\n';
    }
    return list.c_str();
}

int rfidsim_set_card_present(const char* identifier, int present) {
    if (identifier == nullptr) {
        return fail("no card identifier given");
    }
    const std::lock_guard guard(lock());
    std::string error = simulator().setCardPresent(identifier, present != 0);
    if (!error.empty()) {
        return fail(std::move(error));
    }
    lastError.clear();
    return 0;
}

}  // extern "C"
