/*
 * Opens the reader through hidapi and wraps the handle as a ReportPort. openReaderPort enumerates
 * the interfaces, lets chooseReader pick one, opens its path and takes the output report size from
 * the report descriptor. A failure comes back as an empty port with an OpenProblem and a message.
 */
#include <hidapi.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "usbhid/device_selection.h"
#include "usbhid/hid_constants.h"
#include "usbhid/reader_port.h"
#include "usbhid/report_descriptor.h"

namespace rfid::hid {
namespace {

// An empty result means the descriptor could not be read; outputReportBytes then yields nothing
// and the caller falls back to kDefaultReportBytes.
std::vector<std::uint8_t> readReportDescriptor([[maybe_unused]] hid_device* device,
                                               const std::string& path) {
#if HID_API_VERSION >= HID_API_MAKE_VERSION(0, 14, 0)
    std::vector<std::uint8_t> descriptor(HID_API_MAX_REPORT_DESCRIPTOR_SIZE);
    const int got = hid_get_report_descriptor(device, descriptor.data(), descriptor.size());
    descriptor.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return descriptor;
#else
    // Older hidapi cannot hand out the descriptor, but the kernel shows it for every hidraw
    // node, readable without any permission on the node itself.
    std::error_code error;
    // The path may be a udev link, while sysfs knows only the node's own name: a link to
    // /dev/hidraw3 has to become hidraw3.
    const auto node = std::filesystem::canonical(path, error).filename();
    if (error) {
        return {};
    }
    std::ifstream file("/sys/class/hidraw/" + node.string() + "/device/report_descriptor",
                       std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
#endif
}

// Owns the handle. close() sets it to null, so an explicit close followed by the destructor closes
// it once, and later reads and writes return -1.
class HidapiPort final : public ReportPort {
public:
    HidapiPort(hid_device* device, std::size_t reportBytes)
        : device_(device), reportBytes_(reportBytes) {}
    ~HidapiPort() override { close(); }

    std::size_t reportBytes() const override { return reportBytes_; }

    int writeReport(std::span<const std::uint8_t> report) override {
        // The size passed here includes the report ID byte, and HidExchange::write compares the
        // result with that same size.
        return device_ != nullptr ? hid_write(device_, report.data(), report.size()) : -1;
    }

    int readReport(std::span<std::uint8_t> buffer, int timeoutMs) override {
        return device_ != nullptr
                   ? hid_read_timeout(device_, buffer.data(), buffer.size(), timeoutMs)
                   : -1;
    }

    void close() override {
        if (device_ != nullptr) {
            hid_close(device_);
            device_ = nullptr;
        }
    }

private:
    hid_device* device_;
    std::size_t reportBytes_;
};

}  // namespace

OpenedPort openReaderPort() {
    const std::vector<HidInterface> interfaces = enumerateHidInterfaces();
    const ReaderChoice choice = chooseReader(interfaces, std::getenv(kDeviceEnvironmentVariable));
    if (!choice.index) {
        return {nullptr, choice.badSelector ? OpenProblem::BadSelector : OpenProblem::NoDevice,
                choice.problem};
    }
    const std::string& path = interfaces[*choice.index].path;
    hid_device* const device = hid_open_path(path.c_str());
    if (device == nullptr) {
        // A null handle does not say why the open failed, so access() is asked about the same path
        // and its errno separates a missing permission from a vanished node.
        if (access(path.c_str(), R_OK | W_OK) != 0) {
            if (errno == EACCES || errno == EPERM) {
                return {nullptr, OpenProblem::NoPermission,
                        "no permission to open the reader at " + path};
            }
            if (errno == ENOENT) {
                return {nullptr, OpenProblem::NoDevice, path + " is gone"};
            }
        }
        const wchar_t* why = hid_error(nullptr);
        std::string text = "cannot open the reader at " + path;
        if (why != nullptr) {
            text += ": ";
            for (; *why != L'\0'; ++why) {
                // The message is a narrow string, so a wide character outside ASCII shows as '?'.
                text += *why < 0x80 ? static_cast<char>(*why) : '?';
            }
        }
        return {nullptr, OpenProblem::Failed, text};
    }
    const std::size_t reportBytes =
        outputReportBytes(readReportDescriptor(device, path)).value_or(kDefaultReportBytes);
    return {std::make_unique<HidapiPort>(device, reportBytes), OpenProblem::None, {}};
}

}  // namespace rfid::hid
