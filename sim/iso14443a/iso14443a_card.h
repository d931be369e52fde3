#pragma once
// What every ISO14443-A card shares: its UID and the states of layer 3 that request,
// anticollision, select and halt move it through. The families (Mifare Classic, Ultralight)
// derive from it, keep their own memory, and say which command set they answer once selected.
//
//   Idle --REQA/WUPA--> Ready --select--> Active --halt--> Halted --WUPA--> Ready
//
// A card that a wake-up took out of Halted remembers it: whenever its dialogue with the reader
// ends without a halt (another card is selected, a new request comes, a command fails), it falls
// back to Halted rather than Idle, as the standard's starred states say.

#include <array>
#include <cstddef>
#include <cstdint>

#include "sim/card_model.h"
#include "sim/reply.h"

namespace rfid::sim {

class MifareClassicCommands;
class UltralightCommands;

class Iso14443ACard : public CardModel {
public:
    enum class State { Idle, Ready, Active, Halted };

    // Bytes of a cascade level: the anticollision and select of one level carry four.
    using CascadeBytes = std::array<std::uint8_t, 4>;
    static constexpr std::uint8_t kCascadeTag = 0x88;

    // 4, 7 or 10 bytes.
    const Bytes& uid() const { return uid_; }
    State state() const { return state_; }

    Bytes identifier() const override { return uid_; }
    // Idle, with nothing of an earlier dialogue or wake-up left.
    void enterField() override;

    // REQA (`wakeUp` false) is answered by an Idle card, WUPA also by a Halted one; either
    // makes it Ready. A Ready or Active card takes a request as the end of its dialogue and
    // does not answer it.
    bool request(bool wakeUp);

    // One level for a 4-byte UID, two for 7 bytes, three for 10.
    std::size_t cascadeLevels() const { return uid_.size() == 4 ? 1 : uid_.size() == 7 ? 2 : 3; }
    // What the card sends in anticollision at `level` (from 0): the cascade tag and the next
    // three UID bytes while more levels follow, else the last four.
    CascadeBytes cascadeBytes(std::size_t level) const;

    // A Ready card whose whole UID the reader selected becomes Active.
    void select();

    // HLTA: an Active card becomes Halted. False when the card was not Active.
    bool halt();

    // The dialogue ends without a halt: a Ready or Active card goes back to Idle, or to Halted
    // when a wake-up had taken it from there. Other states stay.
    void release();

    // The Mifare Classic command set, when the card answers it once selected.
    virtual MifareClassicCommands* mifareClassic() { return nullptr; }
    // The Ultralight command set, when the card answers it once selected.
    virtual UltralightCommands* ultralight() { return nullptr; }

protected:
    explicit Iso14443ACard(Bytes uid) : uid_(std::move(uid)) {}

    // Whenever the card stops being Active: whatever its dialogue set up (an authentication)
    // is over.
    virtual void dialogueEnded() {}

private:
    Bytes uid_;
    State state_ = State::Idle;
    bool wokenFromHalt_ = false;
};

}  // namespace rfid::sim
