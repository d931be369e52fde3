#include "usbhid/device_selection.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "usbhid/hid_constants.h"

namespace rfid::hid {
namespace {

std::string_view trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

bool parseNumber(std::string_view text, int base, unsigned long maximum, unsigned long& value) {
    if (text.empty()) {
        return false;
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return error == std::errc{} && end == text.data() + text.size() && value <= maximum;
}

#ifdef _WIN32
// The system lists interface paths in lower case but compares them without regard to case, as
// a path copied from elsewhere may be written.
bool samePath(const std::string& a, const std::string& b) {
    const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
               return lower(static_cast<unsigned char>(x)) == lower(static_cast<unsigned char>(y));
           });
}
#else
// Two paths name the same device when they resolve to the same file, so a udev symlink such as
// /dev/rfid-reader matches the hidraw node it points to.
bool samePath(const std::string& a, const std::string& b) {
    if (a == b) {
        return true;
    }
    std::error_code error;
    const auto resolvedA = std::filesystem::weakly_canonical(a, error);
    if (error) {
        return false;
    }
    const auto resolvedB = std::filesystem::weakly_canonical(b, error);
    return !error && resolvedA == resolvedB;
}
#endif

bool matches(const HidInterface& interface, const DeviceSelector& selector) {
    if (!selector.path.empty()) {
        return samePath(interface.path, selector.path);
    }
    return interface.vendorId == selector.vendorId && interface.productId == selector.productId &&
           (!selector.interfaceNumber || interface.interfaceNumber == *selector.interfaceNumber);
}

std::string describe(const DeviceSelector& selector) {
    if (!selector.path.empty()) {
        return selector.path;
    }
    std::string text = formatIds(selector.vendorId, selector.productId);
    if (selector.interfaceNumber) {
        text += ":" + std::to_string(*selector.interfaceNumber);
    }
    return text;
}

void appendUtf8(std::string& out, std::uint32_t code) {
    // Control characters from a device could steer the terminal the listing is printed on.
    const bool control = code < 0x20 || (code >= 0x7F && code < 0xA0);
    if (control || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        code = 0xFFFD;
    }
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Code units of 16 bits are UTF-16: a surrogate pair is one character, and a surrogate without
// its partner is none (it becomes U+FFFD). Wider units are whole code points.
template <typename Unit>
std::string utf8FromUnits(std::basic_string_view<Unit> text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto code = static_cast<std::uint32_t>(text[i]);
        if constexpr (sizeof(Unit) == 2) {
            const bool high = code >= 0xD800 && code <= 0xDBFF;
            if (high && i + 1 < text.size()) {
                const auto next = static_cast<std::uint32_t>(text[i + 1]);
                if (next >= 0xDC00 && next <= 0xDFFF) {
                    code = 0x10000 + ((code - 0xD800) << 10) + (next - 0xDC00);
                    ++i;
                }
            }
        }
        appendUtf8(out, code);
    }
    return out;
}

}  // namespace

std::string formatIds(std::uint16_t vendorId, std::uint16_t productId) {
    char text[10];
    std::snprintf(text, sizeof text, "%04x:%04x", vendorId, productId);
    return text;
}

ParsedSelector parseDeviceSelector(std::string_view text) {
    const std::string_view value = trim(text);
    if (value.empty()) {
        return {{}, "the device name is empty"};
    }
    if (value.starts_with(kDevicePathStart)) {
        return {DeviceSelector{std::string(value), 0, 0, {}}, {}};
    }
    const std::string expected =
        "expected VID:PID or VID:PID:INTERFACE in hex (e.g. 1234:abcd or 1234:abcd:1) or a "
        "device path such as " +
        std::string(kDevicePathExample);
    std::vector<std::string_view> parts;
    std::string_view rest = value;
    for (;;) {
        const auto colon = rest.find(':');
        parts.push_back(rest.substr(0, colon));
        if (colon == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(colon + 1);
    }
    if (parts.size() < 2 || parts.size() > 3) {
        return {{}, "\"" + std::string(value) + "\": " + expected};
    }
    DeviceSelector selector;
    unsigned long number = 0;
    if (parts[0].size() > 4 || !parseNumber(parts[0], 16, 0xFFFF, number)) {
        return {
            {},
            "\"" + std::string(value) + "\": the vendor id is not 1 to 4 hex digits; " + expected};
    }
    selector.vendorId = static_cast<std::uint16_t>(number);
    if (parts[1].size() > 4 || !parseNumber(parts[1], 16, 0xFFFF, number)) {
        return {
            {},
            "\"" + std::string(value) + "\": the product id is not 1 to 4 hex digits; " + expected};
    }
    selector.productId = static_cast<std::uint16_t>(number);
    if (parts.size() == 3) {
        if (!parseNumber(parts[2], 10, 255, number)) {
            return {{},
                    "\"" + std::string(value) +
                        "\": the interface number is not a decimal number from 0 to 255; " +
                        expected};
        }
        selector.interfaceNumber = static_cast<int>(number);
    }
    return {selector, {}};
}

ReaderChoice chooseReader(const std::vector<HidInterface>& interfaces, const char* selectorText) {
    if (selectorText != nullptr && *selectorText != '\0') {
        const ParsedSelector parsed = parseDeviceSelector(selectorText);
        if (!parsed.selector) {
            return {{}, std::string(kDeviceEnvironmentVariable) + ": " + parsed.error, true};
        }
        std::optional<std::size_t> firstMatch;
        for (std::size_t i = 0; i < interfaces.size(); ++i) {
            if (!matches(interfaces[i], *parsed.selector)) {
                continue;
            }
            if (isVendorUsagePage(interfaces[i].usagePage)) {
                return {i, {}};
            }
            if (!firstMatch) {
                firstMatch = i;
            }
        }
        if (firstMatch) {
            return {firstMatch, {}};
        }
        return {{},
                "no HID interface matches " + std::string(kDeviceEnvironmentVariable) + "=" +
                    describe(*parsed.selector)};
    }
    for (std::size_t i = 0; i < interfaces.size(); ++i) {
        if (isVendorUsagePage(interfaces[i].usagePage)) {
            return {i, {}};
        }
    }
    return {{},
            interfaces.empty() ? "no HID devices found"
                               : "no HID interface has a vendor-defined usage page (0xff00 or "
                                 "above); name the reader with " +
                                     std::string(kDeviceEnvironmentVariable)};
}

std::string deviceText(std::u32string_view text) {
    return utf8FromUnits(text);
}

std::string deviceText(std::u16string_view text) {
    return utf8FromUnits(text);
}

std::string deviceText(const wchar_t* text) {
    return text != nullptr ? utf8FromUnits(std::wstring_view(text)) : std::string();
}

}  // namespace rfid::hid
