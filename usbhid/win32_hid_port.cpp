// The report port on the reader through the system's HID class driver: overlapped reads and
// writes on the interface's device path, so that both can give up after a time.

#include <windows.h>
// The HID headers need the types of windows.h first, and MinGW's declare their functions
// without C linkage.
extern "C" {
#include <hidsdi.h>
}

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "link/wide_text.h"
#include "usbhid/device_selection.h"
#include "usbhid/hid_constants.h"
#include "usbhid/reader_port.h"

namespace rfid::hid {
namespace {

// A write the device has not taken by then will not be taken.
constexpr DWORD kWriteTimeoutMs = 1000;

class Win32HidPort final : public ReportPort {
public:
    // The lengths are the system's: each counts the report ID byte in front of the report.
    Win32HidPort(HANDLE device, HANDLE readEvent, HANDLE writeEvent, std::size_t outputLength,
                 std::size_t inputLength)
        : device_(device),
          readEvent_(readEvent),
          writeEvent_(writeEvent),
          outputLength_(outputLength),
          input_(inputLength) {}
    ~Win32HidPort() override {
        close();
        CloseHandle(readEvent_);
        CloseHandle(writeEvent_);
    }
    Win32HidPort(const Win32HidPort&) = delete;
    Win32HidPort& operator=(const Win32HidPort&) = delete;

    std::size_t reportBytes() const override { return outputLength_ - 1; }

    int writeReport(std::span<const std::uint8_t> report) override {
        if (device_ == INVALID_HANDLE_VALUE || report.size() > outputLength_) {
            return -1;
        }
        // The driver takes only whole reports of the declared length.
        std::vector<std::uint8_t> whole(outputLength_, 0);
        std::copy(report.begin(), report.end(), whole.begin());
        OVERLAPPED overlapped{};
        overlapped.hEvent = writeEvent_;
        ResetEvent(writeEvent_);
        DWORD written = 0;
        if (!WriteFile(device_, whole.data(), static_cast<DWORD>(whole.size()), nullptr,
                       &overlapped)) {
            if (GetLastError() != ERROR_IO_PENDING) {
                return -1;
            }
            if (WaitForSingleObject(writeEvent_, kWriteTimeoutMs) != WAIT_OBJECT_0) {
                // The buffer must outlive the write: wait until the cancel has ended it.
                CancelIoEx(device_, &overlapped);
                GetOverlappedResult(device_, &overlapped, &written, TRUE);
                return -1;
            }
        }
        if (!GetOverlappedResult(device_, &overlapped, &written, FALSE) ||
            written != whole.size()) {
            return -1;
        }
        return static_cast<int>(report.size());
    }

    int readReport(std::span<std::uint8_t> buffer, int timeoutMs) override {
        if (device_ == INVALID_HANDLE_VALUE) {
            return -1;
        }
        if (!readPending_) {
            readOverlapped_ = OVERLAPPED{};
            readOverlapped_.hEvent = readEvent_;
            ResetEvent(readEvent_);
            if (!ReadFile(device_, input_.data(), static_cast<DWORD>(input_.size()), nullptr,
                          &readOverlapped_) &&
                GetLastError() != ERROR_IO_PENDING) {
                return -1;
            }
            readPending_ = true;
        }
        // A read that times out stays pending, so a report arriving later is the next call's,
        // not lost; the exchange drains it before the next command.
        const DWORD waited =
            WaitForSingleObject(readEvent_, static_cast<DWORD>(std::max(timeoutMs, 0)));
        if (waited == WAIT_TIMEOUT) {
            return 0;
        }
        if (waited != WAIT_OBJECT_0) {
            // Still pending: close() cancels it before input_ goes away.
            return -1;
        }
        readPending_ = false;
        DWORD got = 0;
        if (!GetOverlappedResult(device_, &readOverlapped_, &got, FALSE)) {
            return -1;
        }
        // The driver puts the report ID in front of every input report; hidraw hands out the
        // reader's unnumbered reports (ID 0) without it, and the exchange expects them so.
        std::span<const std::uint8_t> report(input_.data(), got);
        if (!report.empty() && report.front() == kReportId) {
            report = report.subspan(1);
        }
        const std::size_t copied = std::min(report.size(), buffer.size());
        std::copy_n(report.begin(), copied, buffer.begin());
        return static_cast<int>(copied);
    }

    void close() override {
        if (device_ == INVALID_HANDLE_VALUE) {
            return;
        }
        if (readPending_) {
            // The driver writes into input_ until the read has ended.
            CancelIoEx(device_, &readOverlapped_);
            DWORD got = 0;
            GetOverlappedResult(device_, &readOverlapped_, &got, TRUE);
            readPending_ = false;
        }
        CloseHandle(device_);
        device_ = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE device_;
    HANDLE readEvent_;
    HANDLE writeEvent_;
    std::size_t outputLength_;
    std::vector<std::uint8_t> input_;
    OVERLAPPED readOverlapped_{};
    bool readPending_ = false;
};

// The input and output report lengths the device's report descriptor gives, report ID
// included; zero for a kind of report the device does not have.
bool reportLengths(HANDLE device, std::size_t& outputLength, std::size_t& inputLength) {
    PHIDP_PREPARSED_DATA preparsed = nullptr;
    if (!HidD_GetPreparsedData(device, &preparsed)) {
        return false;
    }
    HIDP_CAPS caps{};
    const bool known = HidP_GetCaps(preparsed, &caps) == HIDP_STATUS_SUCCESS;
    HidD_FreePreparsedData(preparsed);
    outputLength = caps.OutputReportByteLength;
    inputLength = caps.InputReportByteLength;
    return known;
}

}  // namespace

OpenedPort openReaderPort() {
    const std::vector<HidInterface> interfaces = enumerateHidInterfaces();
    const ReaderChoice choice = chooseReader(interfaces, std::getenv(kDeviceEnvironmentVariable));
    if (!choice.index) {
        return {nullptr, choice.badSelector ? OpenProblem::BadSelector : OpenProblem::NoDevice,
                choice.problem};
    }
    const std::string& path = interfaces[*choice.index].path;
    const HANDLE device = CreateFileW(wideFromUtf8(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_OVERLAPPED, nullptr);
    if (device == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
            error == ERROR_DEVICE_NOT_CONNECTED) {
            return {nullptr, OpenProblem::NoDevice, path + " is gone"};
        }
        return {nullptr, OpenProblem::Failed,
                "cannot open the reader at " + path + ": " + systemErrorText(error)};
    }
    std::size_t outputLength = 0;
    std::size_t inputLength = 0;
    const HANDLE readEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    const HANDLE writeEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!reportLengths(device, outputLength, inputLength) || readEvent == nullptr ||
        writeEvent == nullptr) {
        const DWORD error = GetLastError();
        for (const HANDLE handle : {device, readEvent, writeEvent}) {
            if (handle != nullptr) {
                CloseHandle(handle);
            }
        }
        return {nullptr, OpenProblem::Failed,
                "cannot use the reader at " + path + ": " + systemErrorText(error)};
    }
    // As on Linux: without an output report of its own, the reader gets reports of the usual
    // size, and the driver refuses them if they do not fit.
    if (outputLength <= 1) {
        outputLength = 1 + kDefaultReportBytes;
    }
    return {std::make_unique<Win32HidPort>(device, readEvent, writeEvent, outputLength,
                                           std::max<std::size_t>(inputLength, 1)),
            OpenProblem::None,
            {}};
}

}  // namespace rfid::hid
