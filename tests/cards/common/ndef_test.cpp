// NDEF in a tag's data area: the TLVs before the message, the records' types, text and URI
// records in clear, and what a damaged or hostile area shows.

#include "cards/common/ndef.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/hex_text.h"

namespace rfid::cards {
namespace {

using Lines = std::vector<std::string>;

Lines describe(const std::string& hex) {
    const std::vector<std::uint8_t> area = hexToBytes(keepHexDigits(hex));
    const NdefSearch search = findNdefMessage(area);
    if (!search.error.empty()) {
        return {"error: " + search.error};
    }
    if (!search.found) {
        return {"none"};
    }
    return describeNdefMessage(search.message);
}

TEST(NdefTest, AreasAndTheirRecords) {
    struct Case {
        const char* name;
        std::string area;
        Lines lines;
    };
    const Case cases[] = {
        {"URI with the https:// prefix",
         "03 0B D1 01 07 55 04 61 2E 62 2F 63 64 FE",
         {"record 1: URI https://a.b/cd"}},
        {"null and lock control TLVs before the message; two records",
         "00 01 03 A0 0C 34 03 10 91 01 03 55 00 78 79 51 01 05 54 02 65 6E 68 69 FE",
         {"record 1: URI xy", "record 2: text (en) hi"}},
        {"UTF-16 text with a byte order mark, a surrogate pair",
         "03 11 D1 01 0D 54 82 64 65 FE FF 00 47 D8 3D DE 00 00 21",
         {"record 1: text (de) G\xF0\x9F\x98\x80!"}},
        {"two-byte TLV length",
         "03 FF 00 08 D1 01 04 55 03 61 2E 62",
         {"record 1: URI http://a.b"}},
        {"a media record with an ID: its type and size",
         "03 11 DA 0A 02 01 74 65 78 74 2F 70 6C 61 69 6E 07 68 69",
         {"record 1: media type text/plain, 2 bytes"}},
        {"control characters are shown escaped",
         "03 0A D1 01 06 54 02 65 6E 1B 5B 07",
         {"record 1: text (en) \\x1B[\\x07"}},
        {"bytes that are not UTF-8 are shown escaped",
         "03 08 D1 01 04 55 00 61 FF 62",
         {"record 1: URI a\\xFFb"}},
        // A record sent in chunks: the first names the type, the others are "unchanged".
        {"a text record in three chunks is joined",
         "03 15 B1 01 05 54 02 65 6E 68 69  36 00 03 20 74 68  56 00 03 65 72 65 FE",
         {"record 1: text (en) hi there, joined from 3 chunks"}},
        {"a chunked record whose message ends before its last chunk",
         "03 0F B1 01 05 54 02 65 6E 68 69  76 00 03 20 74 68 FE",
         {"record 1: well-known type T, 8 bytes, joined from 2 chunks",
          "NDEF: record 1: its last chunk is missing"}},
        {"a later chunk naming a type of its own",
         "03 0E B1 01 05 54 02 65 6E 68 69  51 01 01 54 00 FE",
         {"record 1: well-known type T, 5 bytes",
          "NDEF: record 1: a chunk after its first names a type of its own"}},
        {"empty message", "03 00 FE", {"empty NDEF message"}},
        {"terminator before any message", "FE 03 05", {"none"}},
        {"no TLV at all", "00 00 00", {"none"}},
        {"TLV longer than the area",
         "03 40 D1 01",
         {"error: TLV at byte 0 runs past the data area (64 bytes)"}},
        {"record longer than its message",
         "03 06 D1 01 40 55 04 61",
         {"NDEF: record 1: its lengths run past the message's end"}},
        {"record header cut",
         "03 02 D1 01",
         {"NDEF: record 1: its header runs past the message's end"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(describe(c.area), c.lines) << c.name;
    }
}

// Every abbreviation a URI record's first byte stands for, as the NFC Forum's URI record type
// lists them; the codes past the list are reserved and abbreviate nothing.
TEST(NdefTest, UriPrefixCodes) {
    const std::vector<std::string> prefixes = {
        "",
        "http://www.",
        "https://www.",
        "http://",
        "https://",
        "tel:",
        "mailto:",
        "ftp://anonymous:anonymous@",
        "ftp://ftp.",
        "ftps://",
        "sftp://",
        "smb://",
        "nfs://",
        "ftp://",
        "dav://",
        "news:",
        "telnet://",
        "imap:",
        "rtsp://",
        "urn:",
        "pop:",
        "sip:",
        "sips:",
        "tftp:",
        "btspp://",
        "btl2cap://",
        "btgoep://",
        "tcpobex://",
        "irdaobex://",
        "file://",
        "urn:epc:id:",
        "urn:epc:tag:",
        "urn:epc:pat:",
        "urn:epc:raw:",
        "urn:epc:",
        "urn:nfc:",
    };
    for (int code = 0; code <= 0xFF; ++code) {
        const std::string prefix = code < static_cast<int>(prefixes.size())
                                       ? prefixes[static_cast<std::size_t>(code)]
                                       : "";
        const std::string area =
            "03 06 D1 01 02 55 " + hexByte(static_cast<std::uint8_t>(code)) + " 78 FE";
        EXPECT_EQ(describe(area), Lines{"record 1: URI " + prefix + "x"}) << code;
    }
}

TEST(NdefTest, LongTextIsCutAndManyRecordsAreCounted) {
    // A text record of 300 letters.
    std::string area = "03 FF 01 36 C1 01 00 00 01 2F 54 02 65 6E";
    for (int i = 0; i < 300; ++i) {
        area += " 61";
    }
    const Lines lines = describe(area);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "record 1: text (en) " + std::string(kMostShownNdefBytes, 'a') +
                            "\xE2\x80\xA6 (300 bytes)");

    // 40 empty records: the first 32 listed, the rest counted.
    std::string many = "03 78";
    for (int i = 0; i < 40; ++i) {
        many += i == 39 ? " 50 00 00" : " 10 00 00";
    }
    const Lines listed = describe(many);
    ASSERT_EQ(listed.size(), kMostListedNdefRecords + 1);
    EXPECT_EQ(listed.back(), "8 more records");
}

}  // namespace
}  // namespace rfid::cards
