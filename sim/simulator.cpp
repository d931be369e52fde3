#include "sim/simulator.h"

#include <algorithm>

#include "sim/wire.h"

namespace rfid::sim {

Fault Simulator::takeFault() {
    if (fault_ == Fault::None || faultsLeft_ == 0) {
        return Fault::None;
    }
    if (faultsLeft_ > 0) {
        --faultsLeft_;
    }
    return fault_;
}

int Simulator::write(std::span<const std::uint8_t> frame) {
    // A new frame makes an unread reply to an earlier one stale.
    reply_.reset();
    const Fault fault = takeFault();
    switch (fault) {
        case Fault::WriteFailure:
            return -1;
        case Fault::NoReply:
            break;
        case Fault::ErrorCode:
            if (reader_.accepts(frame)) {
                const std::uint8_t code[] = {faultCode_};
                reply_ = replyFrame(reader_.settings().address, kStatusFailed, code);
            }
            break;
        default:
            if (std::optional<Bytes> reply = reader_.exchange(frame)) {
                reply_ = damageReply(fault, std::move(*reply));
            }
            break;
    }
    return static_cast<int>(frame.size());
}

int Simulator::read(std::span<std::uint8_t> buffer) {
    if (!reply_) {
        return 0;
    }
    const std::size_t count = std::min(reply_->size(), buffer.size());
    std::copy_n(reply_->begin(), count, buffer.begin());
    reply_.reset();
    return static_cast<int>(count);
}

std::string Simulator::loadField(std::string_view json) {
    ParsedField parsed = parseField(json, families_);
    if (!parsed.field) {
        return parsed.error;
    }
    try {
        reader_ = Reader(parsed.field->reader, std::move(parsed.field->cards));
    } catch (const FieldError& error) {
        return error.what();
    }
    reply_.reset();
    return {};
}

bool Simulator::injectFault(int fault, int code, int times) {
    const std::optional<Fault> known = faultFromNumber(fault);
    if (!known || code < 0 || code > 0xFF) {
        return false;
    }
    fault_ = *known;
    faultCode_ = static_cast<std::uint8_t>(code);
    faultsLeft_ = times;
    return true;
}

void Simulator::reset() {
    reader_ = Reader();
    reply_.reset();
    fault_ = Fault::None;
    faultCode_ = 0;
    faultsLeft_ = 0;
}

}  // namespace rfid::sim
