#pragma once
// What every ISO14443 Type B card shares: its identifier PUPI, its application data and
// protocol info (which its answer to a request, the ATQB, carries), and the states that request,
// Attrib and deselect move it through:
//
//   Idle --REQB/WUPB--> Ready --ATTRIB with its PUPI--> Active --DESELECT--> Halted --WUPB--> Ready
//
// A REQB or WUPB (05, AFI, parameter) that the reader passes on reaches every card: those
// Idle or Ready (and Halted, for WUPB) whose AFI it calls answer with the ATQB and become
// Ready; an Active card stays silent. An Active card takes anything else as the frames of its
// protocol: HLTB with its PUPI (50, PUPI) halts it, and the rest is read as a command APDU and
// answered with data and a status word. The families derive from it and answer the APDUs they
// know; every card knows SELECT (and has no file to select).

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "sim/card_model.h"
#include "sim/iso14443b/command_apdu.h"
#include "sim/reply.h"

namespace rfid::sim {

class IdentityCardCommands;

class Iso14443BCard : public CardModel {
public:
    enum class State { Idle, Ready, Active, Halted };

    using Pupi = std::array<std::uint8_t, 4>;
    using ApplicationData = std::array<std::uint8_t, 4>;  // AFI, CRC of the AIDs, applications
    using ProtocolInfo = std::array<std::uint8_t, 3>;     // bit rates, frame size and type, FWI

    const Pupi& pupi() const { return pupi_; }
    // Named by its PUPI; the identity card by its number, since identity cards share a PUPI.
    Bytes identifier() const override { return Bytes(pupi_.begin(), pupi_.end()); }
    // Brought back into the field, the card powers up Idle.
    void enterField() override { state_ = State::Idle; }
    State state() const { return state_; }

    // 50, PUPI, application data, protocol info.
    Bytes atqb() const;

    // WUPB with AFI 00, which every family answers: any card not Active becomes Ready.
    bool wakeUp();
    // ATTRIB naming this card's PUPI: a Ready card becomes Active.
    bool attrib();
    // DESELECT: an Active card becomes Halted.
    void deselect();

    // Whether `bytes` are a REQB or WUPB.
    static bool isRequest(std::span<const std::uint8_t> bytes);
    // The answer to a REQB or WUPB; nothing when the card stays silent.
    std::optional<Bytes> request(std::span<const std::uint8_t> bytes);

    // The answer of an Active card to what the reader passed it; nothing when it stays silent
    // (a halt for another card).
    std::optional<Bytes> transceive(std::span<const std::uint8_t> bytes);

    // The identity card's commands, when the card answers them.
    virtual IdentityCardCommands* identityCard() { return nullptr; }

protected:
    Iso14443BCard(Pupi pupi, ApplicationData application, ProtocolInfo protocol)
        : pupi_(pupi), application_(application), protocol_(protocol) {}

    // The answer to an APDU of class 00.
    virtual Bytes answer(const CommandApdu& apdu);

private:
    // Whether a request's AFI calls this card: 00 calls every family, x0 every family x, any
    // other value only cards of exactly that AFI.
    bool afiMatches(std::uint8_t afi) const;

    Pupi pupi_;
    ApplicationData application_;
    ProtocolInfo protocol_;
    State state_ = State::Idle;
};

}  // namespace rfid::sim
