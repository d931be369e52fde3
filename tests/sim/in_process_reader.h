#pragma once
// A simulated reader in the test's own process, holding the card families the test gives:
// cards that the shipped library does not know (test fixtures) lie in its field. Commands go in
// as whole frames made by the program's frame builder.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "link/frame.h"
#include "link/hex_text.h"
#include "reply_body.h"
#include "sim/simulator.h"

namespace rfid::testing {

class InProcessReader {
public:
    explicit InProcessReader(sim::CardFamilies families) : families_(std::move(families)) {}

    // Loads a field description; the error text, empty on success.
    std::string load(std::string_view json) { return simulator_.loadField(json); }

    // Status and data of the reply to `command` (hex text), or "no reply".
    std::string exchange(std::string_view command) {
        std::vector<std::uint8_t> frame = hexToBytes(buildFrame(command, "00"));
        EXPECT_EQ(simulator_.write(frame), static_cast<int>(frame.size()));
        std::vector<std::uint8_t> reply(245);
        const int got = simulator_.read(reply);
        if (got <= 0) {
            return "no reply";
        }
        return replyBody(bytesToHex(reply.data(), static_cast<std::size_t>(got)));
    }

private:
    sim::CardFamilies families_;  // the simulator keeps a reference
    sim::Simulator simulator_{families_};
};

}  // namespace rfid::testing
