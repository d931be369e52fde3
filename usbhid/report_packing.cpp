/*
 * Cuts an outgoing frame into reports of equal size and joins incoming reports into a reply.
 * ReplyAssembler stores the reports as they come, and frame() leaves out the padding.
 */
#include "usbhid/report_packing.h"

#include <algorithm>

#include "usbhid/hid_constants.h"

namespace rfid::hid {
namespace {

constexpr std::size_t kLengthOffset = 2;
constexpr std::size_t kFrameOverhead = 5;  // start, address, length, check, end

}  // namespace

std::vector<std::vector<std::uint8_t>> packFrame(std::span<const std::uint8_t> frame,
                                                 std::size_t reportBytes) {
    std::vector<std::vector<std::uint8_t>> reports;
    // With a step of zero the loop below would never advance.
    if (reportBytes == 0) {
        return reports;
    }
    for (std::size_t offset = 0; offset < frame.size(); offset += reportBytes) {
        std::vector<std::uint8_t> report(1 + reportBytes, 0);
        report[0] = kReportId;
        // For 64-byte reports, a 70-byte frame is taken as 64 and then 6 bytes, leaving 58 zeros.
        const std::size_t take = std::min(reportBytes, frame.size() - offset);
        std::copy_n(frame.begin() + static_cast<std::ptrdiff_t>(offset), take, report.begin() + 1);
        reports.push_back(std::move(report));
    }
    return reports;
}

void ReplyAssembler::add(std::span<const std::uint8_t> report) {
    bytes_.insert(bytes_.end(), report.begin(), report.end());
}

bool ReplyAssembler::complete() const {
    // The first test guards the index. A length byte of 4 asks for 9 bytes in total.
    return bytes_.size() > kLengthOffset && bytes_.size() >= bytes_[kLengthOffset] + kFrameOverhead;
}

// The span points into bytes_, so a later add() can invalidate it.
std::span<const std::uint8_t> ReplyAssembler::frame() const {
    if (!complete()) {
        return bytes_;
    }
    return std::span<const std::uint8_t>(bytes_).first(bytes_[kLengthOffset] + kFrameOverhead);
}

}  // namespace rfid::hid
