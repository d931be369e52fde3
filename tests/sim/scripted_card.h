#pragma once
// A test card of ISO14443-A with nothing but layer 3: a UID given by the test, the states a
// request, anticollision, select and halt move it through, and no command set of its own. The
// tests put several in a field to watch the air interface choose among them.

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "link/hex_text.h"
#include "sim/field.h"
#include "sim/field_json.h"
#include "sim/iso14443a/iso14443a_card.h"

namespace rfid::testing {

class ScriptedCard final : public sim::Iso14443ACard {
public:
    explicit ScriptedCard(sim::Bytes uid) : Iso14443ACard(std::move(uid)) {}
    std::string_view family() const override { return "scripted"; }
};

// The family "scripted": {"family": "scripted", "uid": "11 22 33 44"} (4, 7 or 10 bytes). Every
// card built is also listed in `built`, in the order of the description, for the test to look
// at its state.
inline sim::CardFamilies scriptedFamily(std::vector<ScriptedCard*>& built) {
    return {{"scripted", [&built](const nlohmann::json& card) {
                 const nlohmann::json& uid = card.at("uid");
                 const std::size_t size = keepHexDigits(uid.get<std::string>()).size() / 2;
                 auto made = std::make_unique<ScriptedCard>(sim::hexBytes(uid, size, "uid"));
                 built.push_back(made.get());
                 return made;
             }}};
}

}  // namespace rfid::testing
