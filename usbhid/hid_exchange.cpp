#include "usbhid/hid_exchange.h"

#include <algorithm>
#include <vector>

#include "usbhid/hid_constants.h"
#include "usbhid/report_packing.h"

namespace rfid::hid {

HidExchange::HidExchange(PortOpener opener, MillisecondClock clock, NoticeSink notice)
    : opener_(std::move(opener)), clock_(std::move(clock)), notice_(std::move(notice)) {}

HidExchange::~HidExchange() {
    if (port_) {
        port_->close();
    }
}

int HidExchange::write(const std::uint8_t* bytes, int count) {
    if (count < 0 || (count > 0 && bytes == nullptr)) {
        return -1;
    }
    const bool kept = port_ != nullptr;
    if (!ensureOpen()) {
        return -1;
    }
    if (!drainPending()) {
        // A port kept from an earlier call still points at the reader as it was then: unplugged
        // and plugged back in since, it fails at once although the reader is there again.
        // Nothing has gone out yet, so opening it afresh lets this command through.
        if (!kept || !ensureOpen() || !drainPending()) {
            return -1;
        }
    }
    const auto frame = std::span<const std::uint8_t>(bytes, static_cast<std::size_t>(count));
    for (const auto& outgoing : packFrame(frame, port_->reportBytes())) {
        if (port_->writeReport(outgoing) != static_cast<int>(outgoing.size())) {
            drop();
            return -1;
        }
    }
    return count;
}

int HidExchange::read(std::uint8_t* buffer, int size) {
    if (buffer == nullptr || size <= 0 || !ensureOpen()) {
        return -1;
    }
    const std::int64_t deadline = clock_() + kReplyTimeoutMs;
    ReplyAssembler reply;
    std::vector<std::uint8_t> incoming(kMaxInputReportBytes);
    while (!reply.complete()) {
        const std::int64_t left = deadline - clock_();
        if (left <= 0) {
            break;
        }
        const int got = port_->readReport(incoming, static_cast<int>(left));
        if (got < 0) {
            drop();
            return -1;
        }
        if (got == 0) {
            break;
        }
        reply.add(std::span<const std::uint8_t>(incoming).first(static_cast<std::size_t>(got)));
    }
    if (!reply.complete()) {
        return 0;
    }
    const auto frame = reply.frame();
    const std::size_t copied = std::min(frame.size(), static_cast<std::size_t>(size));
    std::copy_n(frame.begin(), copied, buffer);
    return static_cast<int>(copied);
}

bool HidExchange::drainPending() {
    // A reply that came after its command timed out is still queued; left there, it would be
    // read as the answer to the next command.
    std::vector<std::uint8_t> stale(kMaxInputReportBytes);
    for (int drained = 0; drained < kMaxDrainedReports; ++drained) {
        const int got = port_->readReport(stale, kDrainTimeoutMs);
        if (got < 0) {
            drop();
            return false;
        }
        if (got == 0) {
            break;
        }
    }
    return true;
}

bool HidExchange::ensureOpen() {
    if (port_) {
        return true;
    }
    OpenedPort opened = opener_();
    if (!opened.port) {
        report(opened.problem, opened.message);
        return false;
    }
    port_ = std::move(opened.port);
    return true;
}

void HidExchange::drop() {
    port_->close();
    port_.reset();
}

void HidExchange::report(OpenProblem problem, const std::string& message) {
    // No reader plugged in is the ordinary case the program itself reports; the others need
    // the person's action, and once is enough to say so.
    if (problem == OpenProblem::NoDevice || !reported_.insert(problem).second) {
        return;
    }
    std::string text = "rfidusb: " + message;
    if (problem == OpenProblem::NoPermission) {
        text += "\nrfidusb: to use the reader without root, install the udev rule " +
                std::string(kUdevRuleFile) +
                " (cmake --install puts it into lib/udev/rules.d; copy it to "
                "/etc/udev/rules.d), add the reader's VID:PID to it if it is not listed, run "
                "'udevadm control --reload' and plug the reader in again";
    }
    notice_(text);
}

}  // namespace rfid::hid
