// The simulated reader's frame handling through its exported functions: any bytes written,
// then the reply read. The reader starts fresh for every input, with no card or with one of a
// few fields of cards; an input may send several frames in a row (to change the address or a
// card's state, say) and may inject a fault first.

#include <algorithm>
#include <array>
#include <cstdint>

#include "fuzz/fuzz_check.h"
#include "link/frame.h"
#include "sim/control.h"

extern "C" int hidWriteData(int, int count, unsigned char* bytes);
extern "C" int hidReadData(int, int size, unsigned char* buffer);

namespace {

constexpr int kReadBufferSize = rfid::kReplyBufferBytes;

// The fields an input may start on: none, one S50 with a sector under keys of its own, two
// S50 cards, one S70, an identity card with a plain Type B card, two ISO15693 tags with an
// NTAG213.
constexpr const char* kFields[] = {
    nullptr,
    R"({"cards": [{"family": "mifare-s50", "uid": "3E 5A 91 C7", "values": {"4": 34816},
        "sectors": {"2": {"key_a": "4D 3A 99 C3 51 DD", "access": "78 77 88 69",
                          "key_b": "1A 98 2C 7E 45 9A"}}}]})",
    R"({"cards": [{"family": "mifare-s50", "uid": "21 43 65 87"},
                  {"family": "mifare-s50", "uid": "22 43 65 87"}]})",
    R"({"cards": [{"family": "mifare-s70", "uid": "8C 21 D4 07", "values": {"128": -5}}]})",
    R"({"cards": [{"family": "identity-card", "pupi": "41 30 0A 10"},
                  {"family": "typeb", "pupi": "5A 42 7E 01"}]})",
    R"({"cards": [{"family": "iso15693", "uid": "E0 04 01 00 11 11 11 11", "afi": "12"},
                  {"family": "iso15693", "uid": "E0 07 00 00 22 22 22 22"},
                  {"family": "ultralight", "page_count": 45}]})",
};
constexpr std::size_t kFieldCount = sizeof kFields / sizeof kFields[0];
constexpr unsigned char kUntouched = 0x5A;

void checkReply(const std::array<unsigned char, kReadBufferSize>& buffer, int got, bool faulty) {
    FUZZ_CHECK(got >= 0 && got <= kReadBufferSize);
    if (got == 0) {
        // No reply leaves the buffer as it was.
        for (unsigned char byte : buffer) {
            FUZZ_CHECK(byte == kUntouched);
        }
        return;
    }
    if (faulty) {
        return;
    }
    const auto count = static_cast<std::size_t>(got);
    FUZZ_CHECK(count >= 6);
    FUZZ_CHECK(buffer[0] == 0xAA && buffer[count - 1] == 0xBB);
    FUZZ_CHECK(buffer[2] + 5u == count);
    unsigned char check = 0;
    for (std::size_t i = 1; i < count - 2; ++i) {
        check ^= buffer[i];
    }
    FUZZ_CHECK(buffer[count - 2] == check);
    FUZZ_CHECK(buffer[3] == 0x00 || buffer[3] == 0x01);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rfid::fuzz::InputReader input(data, size);
    rfidsim_reset();
    // First byte: a fault number (0 for none) in its low three bits, the field above them;
    // then the fault's error code and how many frames it spoils.
    const std::uint8_t first = input.byte();
    const int fault = first % 8;
    if (const char* field = kFields[(first / 8) % kFieldCount]) {
        FUZZ_CHECK(rfidsim_load_field(field) == 0);
    }
    const bool faulty = fault != RFIDSIM_FAULT_NONE;
    if (faulty) {
        const int code = input.byte();
        const int times = static_cast<std::int8_t>(input.byte());
        FUZZ_CHECK((rfidsim_inject_fault(fault, code, times) == 0) ==
                   (fault <= RFIDSIM_FAULT_ERROR_CODE));
    }
    // Then frames, each behind its length byte.
    while (!input.empty()) {
        const auto frame = input.bytes(input.byte());
        std::array<unsigned char, 256> written{};
        std::copy(frame.begin(), frame.end(), written.begin());
        const int count = static_cast<int>(frame.size());
        const int accepted = hidWriteData(0, count, written.data());
        FUZZ_CHECK(accepted == count || (faulty && accepted == -1));

        std::array<unsigned char, kReadBufferSize> buffer;
        buffer.fill(kUntouched);
        checkReply(buffer, hidReadData(0, kReadBufferSize, buffer.data()), faulty);
        // The reply was handed out once.
        buffer.fill(kUntouched);
        FUZZ_CHECK(hidReadData(0, kReadBufferSize, buffer.data()) == 0);
    }
    return 0;
}
