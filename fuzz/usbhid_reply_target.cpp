// The device library's exchange over a report port that sends whatever the fuzz input says:
// reports of any length and content, timeouts and failures. A reply handed out is always one
// whole frame; anything else leaves the caller's buffer untouched.

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "usbhid/hid_exchange.h"
#include "usbhid/report_packing.h"

namespace {

using rfid::fuzz::InputReader;

class ScriptedPort final : public rfid::hid::ReportPort {
public:
    ScriptedPort(InputReader& input, std::size_t reportBytes, std::int64_t& now)
        : input_(input), reportBytes_(reportBytes), now_(now) {}

    std::size_t reportBytes() const override { return reportBytes_; }

    int writeReport(std::span<const std::uint8_t> report) override {
        FUZZ_CHECK(report.size() == reportBytes_ + 1);
        return input_.byte() == 0xFF ? -1 : static_cast<int>(report.size());
    }

    int readReport(std::span<std::uint8_t> buffer, int timeoutMs) override {
        FUZZ_CHECK(timeoutMs >= 0);
        const std::uint8_t how = input_.byte();
        if (input_.empty() || how == 0xFF) {
            return how == 0xFF ? -1 : 0;
        }
        // Some reports take their time.
        now_ += how & 0x0F;
        const auto bytes = input_.bytes(std::min<std::size_t>(input_.byte(), buffer.size()));
        std::copy(bytes.begin(), bytes.end(), buffer.begin());
        return static_cast<int>(bytes.size());
    }

    void close() override {}

private:
    InputReader& input_;
    std::size_t reportBytes_;
    std::int64_t& now_;
};

void checkPacking(std::span<const std::uint8_t> frame, std::size_t reportBytes) {
    const auto reports = rfid::hid::packFrame(frame, reportBytes);
    FUZZ_CHECK(reports.size() == (frame.size() + reportBytes - 1) / reportBytes);
    std::vector<std::uint8_t> payload;
    for (const auto& report : reports) {
        FUZZ_CHECK(report.size() == reportBytes + 1 && report[0] == 0x00);
        payload.insert(payload.end(), report.begin() + 1, report.end());
    }
    FUZZ_CHECK(std::equal(frame.begin(), frame.end(), payload.begin()));
    FUZZ_CHECK(std::all_of(payload.begin() + static_cast<std::ptrdiff_t>(frame.size()),
                           payload.end(), [](std::uint8_t b) { return b == 0; }));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    InputReader input(data, size);
    const std::size_t reportBytes = 1 + input.byte() % 64;
    const auto frame = input.bytes(input.byte());
    checkPacking(frame, reportBytes);

    std::int64_t now = 0;
    rfid::hid::HidExchange exchange(
        [&] {
            return rfid::hid::OpenedPort{std::make_unique<ScriptedPort>(input, reportBytes, now),
                                         rfid::hid::OpenProblem::None,
                                         {}};
        },
        [&now] { return now++; }, [](const std::string&) {});

    const int count = static_cast<int>(frame.size());
    const int written = exchange.write(frame.data(), count);
    FUZZ_CHECK(written == count || written == -1);

    constexpr unsigned char kUntouched = 0x5A;
    std::array<std::uint8_t, 245> buffer;
    buffer.fill(kUntouched);
    const int got = exchange.read(buffer.data(), static_cast<int>(buffer.size()));
    FUZZ_CHECK(got >= -1 && got <= static_cast<int>(buffer.size()));
    if (got <= 0) {
        FUZZ_CHECK(std::all_of(buffer.begin(), buffer.end(),
                               [](std::uint8_t b) { return b == kUntouched; }));
    } else {
        // The frame's own length byte says how long it is; a longer one is cut to the buffer.
        FUZZ_CHECK(got >= 3);
        FUZZ_CHECK(static_cast<std::size_t>(got) ==
                   std::min<std::size_t>(buffer[2] + 5u, buffer.size()));
    }

    // The assembler alone, on the reports left in the input.
    rfid::hid::ReplyAssembler assembler;
    std::size_t added = 0;
    while (!input.empty()) {
        const auto report = input.bytes(input.byte());
        assembler.add(report);
        added += report.size();
        const auto assembled = assembler.frame();
        if (assembler.complete()) {
            FUZZ_CHECK(assembled.size() == assembled[2] + 5u && assembled.size() <= added);
        } else {
            FUZZ_CHECK(assembled.size() == added);
        }
    }
    return 0;
}
