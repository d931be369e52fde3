#include "cli/devices_command.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "link/library_choice.h"
#include "usbhid/hid_constants.h"

namespace rfid::cli {
namespace {

constexpr int kNoReader = 2;

std::string pad(std::string text, std::size_t width) {
    text.resize(std::max(text.size(), width), ' ');
    return text;
}

std::string hex4(std::uint16_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%04x", value);
    return text;
}

}  // namespace

int listDevices(const std::vector<hid::HidInterface>& interfaces, const char* selectorText,
                std::ostream& out, std::ostream& err) {
    const hid::ReaderChoice choice = hid::chooseReader(interfaces, selectorText);
    if (interfaces.empty()) {
        err << "no HID devices found: plug the reader in (" << hid::kSystemDeviceList << ")\n";
        if (choice.badSelector) {
            err << choice.problem << "\n";
        }
        return kNoReader;
    }

    std::size_t pathWidth = 4;
    for (const auto& interface : interfaces) {
        pathWidth = std::max(pathWidth, interface.path.size());
    }
    out << "  " << pad("PATH", pathWidth)
        << "  VID:PID    IF   USAGE PAGE  MANUFACTURER / PRODUCT\n";
    for (std::size_t i = 0; i < interfaces.size(); ++i) {
        const auto& interface = interfaces[i];
        const std::string number =
            interface.interfaceNumber < 0 ? "-" : std::to_string(interface.interfaceNumber);
        out << (choice.index == i ? "* " : "  ") << pad(interface.path, pathWidth) << "  "
            << hid::formatIds(interface.vendorId, interface.productId) << "  " << pad(number, 3)
            << "  " << pad(hex4(interface.usagePage), 10) << "  " << interface.manufacturer << " / "
            << interface.product << "\n";
    }
    if (!choice.index) {
        err << "none of these would be used as the reader: " << choice.problem << "\n";
        return kNoReader;
    }
    out << "* the reader " << kDeviceLibraryFile << " uses\n";
    return 0;
}

int runDevicesCommand(std::ostream& out, std::ostream& err) {
    return listDevices(hid::enumerateHidInterfaces(), std::getenv(hid::kDeviceEnvironmentVariable),
                       out, err);
}

void addDevicesCommand(CLI::App& app, Pass& chosen) {
    app.add_subcommand("devices",
                       "List the HID interfaces and mark the one used as the reader (exit status "
                       "2 when there is none)")
        ->callback([&chosen] {
            chosen = [](Session&) {
                runDevicesCommand(std::cout, std::cerr);
                return kByLastReply;
            };
        });
}

}  // namespace rfid::cli
