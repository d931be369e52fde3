/*
 * Checks how a reader is picked from the HID interfaces of a machine and how the texts devices
 * report are made printable. A selector text is parsed into ids with an optional interface number,
 * or into a path; chooseReader() takes such a text with a list of interfaces and answers with an
 * index into that list or a problem. Without a selector, the first interface with a vendor-defined
 * usage page wins. The interface lists are made up, so no device is needed, and the one test that
 * touches the disk uses a temporary folder.
 */
#include "usbhid/device_selection.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "usbhid/hid_constants.h"

namespace rfid::hid {
namespace {

// Blanks and line ends around the text are dropped, ids are hexadecimal in either case and may be
// shorter than four digits, and the interface number is decimal: "1a:2b:12" gives 0x001a, 0x002b
// and 12. A text that is a path leaves both ids at 0.
TEST(ParseDeviceSelector, AcceptsIdsWithOptionalInterfaceOrAPath) {
    struct Case {
        const char* text;
        std::uint16_t vendorId;
        std::uint16_t productId;
        std::optional<int> interfaceNumber;
        const char* path;
    };
    const std::vector<Case> cases = {
        {"1234:abcd", 0x1234, 0xabcd, std::nullopt, ""},
        {"1234:ABCD:1", 0x1234, 0xabcd, 1, ""},
        {"  1a:2b:12\n", 0x001a, 0x002b, 12, ""},
        {"ffff:0000:0", 0xffff, 0x0000, 0, ""},
        {"/dev/hidraw3", 0, 0, std::nullopt, "/dev/hidraw3"},
        {" /dev/rfid-reader ", 0, 0, std::nullopt, "/dev/rfid-reader"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const ParsedSelector parsed = parseDeviceSelector(c.text);
        // Has to stop the test on failure, since the lines below read through the selector.
        ASSERT_TRUE(parsed.selector) << parsed.error;
        EXPECT_EQ(parsed.selector->vendorId, c.vendorId);
        EXPECT_EQ(parsed.selector->productId, c.productId);
        EXPECT_EQ(parsed.selector->interfaceNumber, c.interfaceNumber);
        EXPECT_EQ(parsed.selector->path, c.path);
    }
}

// The second text is a fragment the error must contain, so each row also pins down which part was
// refused. "1234" has too few parts and fails as a whole, while "1234:" has two parts and fails at
// its empty product id. Five hex digits, a 0x prefix or a sign are refused in an id, and 256 is
// refused as an interface number.
TEST(ParseDeviceSelector, RejectsGarbageWithAClearError) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"", "empty"},
        {"   ", "empty"},
        {"hidraw3", "expected VID:PID"},
        {"1234", "expected VID:PID"},
        {"1234:abcd:1:2", "expected VID:PID"},
        {":abcd", "vendor id"},
        {"12345:abcd", "vendor id"},
        {"0x1234:abcd", "vendor id"},
        {"-1:abcd", "vendor id"},
        {"1234:", "product id"},
        {"1234:wxyz", "product id"},
        {"1234:abcd:", "interface number"},
        {"1234:abcd:x", "interface number"},
        {"1234:abcd:256", "interface number"},
    };
    for (const auto& [text, why] : cases) {
        SCOPED_TRACE(text);
        const ParsedSelector parsed = parseDeviceSelector(text);
        EXPECT_FALSE(parsed.selector);
        EXPECT_NE(parsed.error.find(why), std::string::npos) << parsed.error;
    }
}

// 0xFEFF and 0xFF00 are the two sides of the limit, and 0xFFFF is the largest page that fits the
// type.
TEST(VendorUsagePage, StartsAt0xFF00) {
    const std::vector<std::pair<std::uint16_t, bool>> cases = {
        {0x0001, false}, {0x000C, false}, {0xFEFF, false},
        {0xFF00, true},  {0xFFA0, true},  {0xFFFF, true},
    };
    for (const auto& [page, vendor] : cases) {
        EXPECT_EQ(isVendorUsagePage(page), vendor) << std::hex << page;
    }
}

// A mouse, then a reader with a keyboard interface first and two vendor-defined ones.
const std::vector<HidInterface> kInterfaces = {
    {"/dev/hidraw0", 0x046d, 0xc52b, 0, 0x0001, 0x02, "Logitech", "Receiver"},
    {"/dev/hidraw1", 0x1234, 0xabcd, 0, 0x0001, 0x06, "Acme", "Reader"},
    {"/dev/hidraw2", 0x1234, 0xabcd, 1, 0xff00, 0x01, "Acme", "Reader"},
    {"/dev/hidraw3", 0x1234, 0xabcd, 2, 0xffa0, 0x01, "Acme", "Reader"},
};

// The indices refer to kInterfaces. "1234:abcd" fits entries 1, 2 and 3 and gives 2, the first of
// them that is vendor-defined; adding ":0" asks for the keyboard interface and gives 1. A selector
// that matches nothing is a problem and does not fall back to the default choice.
TEST(ChooseReader, NamedDeviceElseFirstVendorDefinedInterface) {
    struct Case {
        const char* selector;
        std::optional<std::size_t> index;
        const char* problem;
    };
    const std::vector<Case> cases = {
        {nullptr, 2, ""},
        {"", 2, ""},
        {"1234:abcd", 2, ""},  // the vendor-defined interface, not the keyboard one
        {"1234:abcd:0", 1, ""},
        {"1234:abcd:2", 3, ""},
        {"046d:c52b", 0, ""},  // named explicitly, so any usage page will do
        {"/dev/hidraw3", 3, ""},
        {"1234:abcd:5", std::nullopt, "no HID interface matches RFID_HID_DEVICE=1234:abcd:5"},
        {"/dev/hidraw9", std::nullopt, "no HID interface matches RFID_HID_DEVICE=/dev/hidraw9"},
        {"reader", std::nullopt, "RFID_HID_DEVICE: \"reader\""},
    };
    for (const auto& c : cases) {
        // Streaming a null char pointer is undefined, so the unset case needs a text of its own.
        SCOPED_TRACE(c.selector != nullptr ? c.selector : "(unset)");
        const ReaderChoice choice = chooseReader(kInterfaces, c.selector);
        EXPECT_EQ(choice.index, c.index);
        // An empty fragment is found in any text, so the rows with an index do not check the
        // problem.
        EXPECT_NE(choice.problem.find(c.problem), std::string::npos) << choice.problem;
    }
}

TEST(ChooseReader, SaysWhyNothingWasChosen) {
    const ReaderChoice none = chooseReader({}, nullptr);
    EXPECT_FALSE(none.index);
    EXPECT_EQ(none.problem, "no HID devices found");

    // The mouse and the keyboard interface both have usage page 0x0001, so there are devices but
    // no candidate.
    const ReaderChoice noVendor = chooseReader({kInterfaces[0], kInterfaces[1]}, nullptr);
    EXPECT_FALSE(noVendor.index);
    EXPECT_NE(noVendor.problem.find("vendor-defined"), std::string::npos);
    EXPECT_FALSE(noVendor.badSelector);

    // Four parts can't be parsed. The flag tells a selector that can't be read from a valid one
    // that finds no device.
    EXPECT_TRUE(chooseReader(kInterfaces, "12:34:56:78").badSelector);
}

// A plain file stands in for the device node, and the selector names a link to it, so comparing
// the two path texts would not match. The process id in the folder name keeps parallel runs apart.
TEST(ChooseReader, APathMatchesThroughASymlink) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("usbhid-selection-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "hidraw5").put('\0');
    std::filesystem::create_symlink(folder / "hidraw5", folder / "rfid-reader");

    std::vector<HidInterface> interfaces = kInterfaces;
    // Added last and with an ordinary usage page: the default choice would be index 2, so index 4
    // can come from the path alone.
    interfaces.push_back({(folder / "hidraw5").string(), 0x5555, 0x0001, 0, 0x0001, 0, "", ""});
    const ReaderChoice choice = chooseReader(interfaces, (folder / "rfid-reader").string().c_str());
    EXPECT_EQ(choice.index, interfaces.size() - 1);

    std::filesystem::remove_all(folder);
}

// Control characters, among them DEL and 0x9B, each become U+FFFD, which is EF BF BD in UTF-8, so
// a device name can't send escape sequences to a terminal. Tab and newline count as control
// characters too. A null text gives an empty one. One literal is split before its "b", which would
// otherwise be read as a further hex digit.
TEST(DeviceText, IsUtf8WithControlCharactersReplaced) {
    const std::pair<const wchar_t*, std::string> cases[] = {
        {L"Acme", "Acme"},
        {L"RFID 读写器", "RFID 读写器"},
        {L"\U0001F4E1", "\xF0\x9F\x93\xA1"},
        {L"evil\x1b]0;title\x07", "evil\xEF\xBF\xBD]0;title\xEF\xBF\xBD"},
        {L"a\x7f\x9b"
         L"b",
         "a\xEF\xBF\xBD\xEF\xBF\xBD"
         "b"},
        {L"tab\tnew\nline", "tab\xEF\xBF\xBDnew\xEF\xBF\xBDline"},
        {L"", ""},
        {nullptr, ""},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(deviceText(text), expected);
    }
}

// Windows hands out device strings as UTF-16: a surrogate pair is one character, a surrogate
// without its partner none.
TEST(DeviceText, ReadsUtf16SurrogatePairsAndReplacesLoneSurrogates) {
    // The lone surrogates are given as numbers because a string literal can't name them. In D83D
    // D83D DCE1 the first unit has no partner and is replaced, and the other two combine: 0x10000
    // + 0x3D * 0x400 + 0xE1 = 0x1F4E1.
    const std::pair<std::u16string, std::string> cases[] = {
        {u"RFID 读写器", "RFID 读写器"},
        {u"\U0001F4E1", "\xF0\x9F\x93\xA1"},
        {std::u16string{0xD83D}, "\xEF\xBF\xBD"},
        {std::u16string{0xDCE1, u'a'},
         "\xEF\xBF\xBD"
         "a"},
        {std::u16string{0xD83D, u'a', 0xDCE1},
         "\xEF\xBF\xBD"
         "a\xEF\xBF\xBD"},
        {std::u16string{0xD83D, 0xD83D, 0xDCE1}, "\xEF\xBF\xBD\xF0\x9F\x93\xA1"},
        {u"bell\x07", "bell\xEF\xBF\xBD"},
    };
    for (const auto& [text, expected] : cases) {
        // The explicit view selects the UTF-16 reading, whatever the width of wchar_t on the
        // platform.
        EXPECT_EQ(deviceText(std::u16string_view(text)), expected);
    }
    // UTF-32 has no surrogates: one standing alone is no character either.
    EXPECT_EQ(deviceText(std::u32string_view(U"a\U0001F4E1")), "a\xF0\x9F\x93\xA1");
    EXPECT_EQ(deviceText(std::u32string_view(std::u32string{0xD83D})), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace rfid::hid
