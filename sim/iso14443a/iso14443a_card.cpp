/*
 * Moves one card through its states as requests, selection, halts and broken-off dialogues reach
 * it, and tells the family through dialogueEnded when it stops being Active.
 */
#include "sim/iso14443a/iso14443a_card.h"

namespace rfid::sim {

bool Iso14443ACard::request(bool wakeUp) {
    switch (state_) {
        case State::Idle:
            state_ = State::Ready;
            wokenFromHalt_ = false;
            return true;
        case State::Halted:
            if (!wakeUp) {
                return false;
            }
            state_ = State::Ready;
            wokenFromHalt_ = true;
            return true;
        case State::Ready:
        case State::Active:
            release();
            return false;
    }
    return false;
}

Iso14443ACard::CascadeBytes Iso14443ACard::cascadeBytes(std::size_t level) const {
    const std::size_t start = 3 * level;
    // For the 7-byte UID 04 11 22 33 44 55 66, level 0 gives 88 04 11 22; level 1 starts at byte 3
    // and gives 33 44 55 66.
    if (level + 1 < cascadeLevels()) {
        return {kCascadeTag, uid_[start], uid_[start + 1], uid_[start + 2]};
    }
    return {uid_[start], uid_[start + 1], uid_[start + 2], uid_[start + 3]};
}

void Iso14443ACard::select() {
    // A card that is not Ready ignores the selection.
    if (state_ == State::Ready) {
        state_ = State::Active;
    }
}

bool Iso14443ACard::halt() {
    if (state_ != State::Active) {
        return false;
    }
    state_ = State::Halted;
    wokenFromHalt_ = false;
    dialogueEnded();
    return true;
}

void Iso14443ACard::enterField() {
    if (state_ == State::Active) {
        dialogueEnded();
    }
    state_ = State::Idle;
    wokenFromHalt_ = false;
}

void Iso14443ACard::release() {
    if (state_ != State::Ready && state_ != State::Active) {
        return;
    }
    if (state_ == State::Active) {
        dialogueEnded();
    }
    // wokenFromHalt_ may stay set here, as the next answered request writes it anew.
    state_ = wokenFromHalt_ ? State::Halted : State::Idle;
}

}  // namespace rfid::sim
