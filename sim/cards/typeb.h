#pragma once
// Simulated ISO14443 Type B cards: a plain card, which answers the request and Attrib and knows
// no APDU beyond SELECT, and the second-generation resident identity card, which also gives its
// eight-byte card number and file identifier, answers GET CHALLENGE (00 84 00 00 08) with eight
// fresh bytes and the UID command (00 36 00 00 08) with its card number. The field description
// keys are in sim/README.md.

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <random>

#include "sim/iso14443b/identity_card_commands.h"
#include "sim/iso14443b/iso14443b_card.h"

namespace rfid::sim {

class TypeBCard final : public Iso14443BCard {
public:
    TypeBCard(Pupi pupi, ApplicationData application, ProtocolInfo protocol)
        : Iso14443BCard(pupi, application, protocol) {}

    std::string_view family() const override { return "typeb"; }
};

class IdentityCard final : public Iso14443BCard, public IdentityCardCommands {
public:
    IdentityCard(Pupi pupi, ApplicationData application, ProtocolInfo protocol,
                 IdentityBytes number, IdentityBytes file);

    std::string_view family() const override { return "identity-card"; }
    IdentityCardCommands* identityCard() override { return this; }
    Bytes identifier() const override { return Bytes(number_.begin(), number_.end()); }

    const IdentityBytes& cardNumber() const override { return number_; }
    const IdentityBytes& fileIdentifier() const override { return file_; }

private:
    Bytes answer(const CommandApdu& apdu) override;

    IdentityBytes number_;
    IdentityBytes file_;
    std::mt19937_64 challenges_;
};

// The field description's factories, registered as "typeb" and "identity-card".
std::unique_ptr<CardModel> makeTypeBCard(const nlohmann::json& card);
std::unique_ptr<CardModel> makeIdentityCard(const nlohmann::json& card);

}  // namespace rfid::sim
