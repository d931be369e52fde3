/*
 * Joins the simulated reader to a line that can fail. write() runs a frame through the reader, or
 * through the injected fault in its place, and leaves at most one reply for read() to hand over
 * once. Loading a field, moving a card and resetting also drop a waiting reply when they succeed,
 * so that an answer from the earlier state is not read afterwards.
 */
#include "sim/simulator.h"

#include <algorithm>

#include "sim/wire.h"

namespace rfid::sim {

Fault Simulator::takeFault() {
    if (fault_ == Fault::None || faultsLeft_ == 0) {
        return Fault::None;
    }
    // A positive count runs down to 0: with 2, two writes suffer the fault and the third does not.
    // A negative count is left alone and so lasts. Frames the reader would ignore use up the count
    // as well.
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
        // The frame counts as sent, but the reader does not see it, so the command is not carried
        // out.
        case Fault::NoReply:
            break;
        case Fault::ErrorCode:
            // The command is not run here either. Asking accepts() keeps the reader silent towards
            // frames it would discard anyway.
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
    // Reports the frame as sent even when no reply came of it; the caller learns that from read()
    // returning 0.
    return static_cast<int>(frame.size());
}

int Simulator::read(std::span<std::uint8_t> buffer) {
    if (!reply_) {
        return 0;
    }
    const std::size_t count = std::min(reply_->size(), buffer.size());
    std::copy_n(reply_->begin(), count, buffer.begin());
    // The reply is gone even if the buffer was too small: of 20 bytes read into 8, the other 12
    // are lost.
    reply_.reset();
    return static_cast<int>(count);
}

std::string Simulator::loadField(std::string_view json) {
    ParsedField parsed = parseField(json, families_);
    if (!parsed.field) {
        return parsed.error;
    }
    try {
        // The new reader is built in full before it is assigned, so a FieldError from its
        // constructor leaves the old one in place. Injected faults outlive a successful load.
        reader_ = Reader(parsed.field->reader, std::move(parsed.field->cards));
    } catch (const FieldError& error) {
        return error.what();
    }
    reply_.reset();
    return {};
}

std::string Simulator::setCardPresent(std::string_view identifier, bool present) {
    Bytes bytes;
    int digits = 0;
    std::uint8_t byte = 0;
    for (const char c : identifier) {
        int value = -1;
        if (c >= '0' && c <= '9') {
            value = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            value = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            value = c - 'A' + 10;
        } else if (c != ' ' && c != ':') {
            return "a card identifier is hex bytes, such as 3E 5A 91 C7";
        } else {
            continue;
        }
        // The first digit of a pair moves to the upper half when the second arrives: 3 gives 03,
        // then E gives 3E, which is stored. Blanks and colons are skipped even within a pair.
        byte = static_cast<std::uint8_t>(byte << 4 | value);
        if (++digits % 2 == 0) {
            bytes.push_back(byte);
            byte = 0;
        }
    }
    if (digits == 0 || digits % 2 != 0) {
        return "a card identifier is whole hex bytes, such as 3E 5A 91 C7";
    }
    if (!reader_.setPresent(bytes, present)) {
        return present ? "no card with that identifier is out of the field"
                       : "no card with that identifier is in the field";
    }
    reply_.reset();
    return {};
}

bool Simulator::injectFault(int fault, int code, int times) {
    // Checked before a member is touched, so a refused call leaves the earlier fault in force.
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
    // A default reader has factory settings and no cards.
    reader_ = Reader();
    reply_.reset();
    fault_ = Fault::None;
    faultCode_ = 0;
    faultsLeft_ = 0;
}

}  // namespace rfid::sim
