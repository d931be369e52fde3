// The card image files: the format a name chooses, what each format keeps of an image and how it
// says what it does not know, and damaged or foreign files refused with the line and the reason.

#include "cards/common/image_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cards/mifare/image_shapes.h"

namespace rfid::cards {
namespace {

using mifare::CardSize;

const auto& kShapes = mifare::imageShapes();

// An S50 image as a partial dump leaves it: sector 0 read whole with key A FF.. and key B not
// found, block 5 read, sector 2 not read.
CardImage partialImage() {
    CardImage image(mifare::imageShape(CardSize::S50));
    image.uid = {0x3E, 0x5A, 0x91, 0xC7};
    for (int block = 0; block < 64; ++block) {
        if (block / 4 == 2) {
            continue;
        }
        for (std::size_t i = 0; i < 16; ++i) {
            image.unit(block)[i] = static_cast<std::uint8_t>(block + i + 1);
        }
    }
    for (const int trailer : {3, 7, 15, 63}) {
        for (std::size_t i = 10; i < 16; ++i) {
            image.unit(trailer)[i] = std::nullopt;
        }
    }
    image.unit(6)[3] = std::nullopt;
    const std::string error = settleSectors(image);
    EXPECT_EQ(error, "");
    return image;
}

TEST(ImageFileTest, TheExtensionChoosesTheFormat) {
    const std::vector<std::pair<std::string, ImageFormat>> cases = {
        {"card.json", ImageFormat::Json},     {"CARD.JSON", ImageFormat::Json},
        {"card", ImageFormat::Json},          {"dir.bin/card", ImageFormat::Json},
        {"card.bin", ImageFormat::Raw},       {"card.MFD", ImageFormat::Raw},
        {"card.dump", ImageFormat::Raw},      {"card.eml", ImageFormat::Eml},
        {"card.txt", ImageFormat::Text},      {"card.mct", ImageFormat::Text},
        {"card.bin.json", ImageFormat::Json},
    };
    for (const auto& [path, format] : cases) {
        EXPECT_EQ(imageFormatOf(path), format) << path;
    }
}

// JSON and the text dump keep every unknown byte; raw and eml hold zeros for it, and read a
// trailer of zeros as a sector not read and a key of zeros as not found.
TEST(ImageFileTest, EachFormatKeepsWhatItCan) {
    const CardImage image = partialImage();
    for (const ImageFormat format : {ImageFormat::Json, ImageFormat::Text}) {
        const ImageReading reading = readImage(format, writeImage(format, image), kShapes);
        ASSERT_EQ(reading.error, "") << formatName(format);
        CardImage expected = image;
        if (format == ImageFormat::Text) {
            expected.uid.clear();
        }
        EXPECT_EQ(*reading.image, expected) << formatName(format);
    }
    for (const ImageFormat format : {ImageFormat::Raw, ImageFormat::Eml}) {
        const ImageReading reading = readImage(format, writeImage(format, image), kShapes);
        ASSERT_EQ(reading.error, "") << formatName(format);
        const CardImage& read = *reading.image;
        EXPECT_FALSE(read.sectors[2].read) << formatName(format);
        EXPECT_FALSE(read.known(8)) << formatName(format);
        EXPECT_EQ(read.sectors[1].keyB, std::nullopt) << formatName(format);
        EXPECT_TRUE(read.sectors[1].keyA.has_value()) << formatName(format);
        // the byte not read comes back as a zero
        EXPECT_EQ(read.unit(6)[3], std::uint8_t{0}) << formatName(format);
        EXPECT_EQ(read.unit(5)[0], image.unit(5)[0]) << formatName(format);
    }
    EXPECT_EQ(writeImage(ImageFormat::Raw, image).size(), 1024u);
}

// Lines end at LF, CR LF or a CR alone, whichever editor wrote the file.
TEST(ImageFileTest, LineFilesReadWithAnyLineEnd) {
    const CardImage image = partialImage();
    for (const ImageFormat format : {ImageFormat::Eml, ImageFormat::Text}) {
        const std::string lines = writeImage(format, image);
        const ImageReading expected = readImage(format, lines, kShapes);
        ASSERT_EQ(expected.error, "") << formatName(format);
        for (const std::string ending : {"\r\n", "\r"}) {
            std::string text;
            for (const char c : lines) {
                text += c == '\n' ? ending : std::string(1, c);
            }
            const ImageReading reading = readImage(format, text, kShapes);
            ASSERT_EQ(reading.error, "") << formatName(format) << " " << ending.size();
            EXPECT_EQ(*reading.image, *expected.image)
                << formatName(format) << " " << ending.size();
        }
    }
}

TEST(ImageFileTest, JsonImageNamesItsFields) {
    CardImage image = partialImage();
    image.dumpedAt = "2026-12-15T22:47:06Z";
    const std::string json = writeImage(ImageFormat::Json, image);
    for (const std::string field :
         {"\"format\": \"rfid-card-image\"", "\"version\": 1", "\"family\": \"mifare-s50\"",
          "\"uid\": \"3E 5A 91 C7\"", "\"dumped_at\": \"2026-12-15T22:47:06Z\"", "\"reader\": null",
          "\"key_b\": null", "\"key_a\": \"04 05 06 07 08 09\"", "\"07 08 09 -- 0B 0C",
          "\"read\": false"}) {
        EXPECT_NE(json.find(field), std::string::npos) << field << "\n" << json;
    }
}

TEST(ImageFileTest, DamagedOrForeignFilesAreRefused) {
    const std::string s50Lines = [] {
        std::string text;
        for (int i = 0; i < 64; ++i) {
            text += std::string(32, '0') + "\n";
        }
        return text;
    }();
    std::string badKey = writeImage(ImageFormat::Json, partialImage());
    badKey.replace(badKey.find("\"key_a\": \"04 05"), 15, "\"key_a\": \"04 06");
    const std::string json = writeImage(ImageFormat::Json, partialImage());
    const std::string firstBlock = "\"01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10\"";
    std::string extraBlock = json;
    extraBlock.insert(extraBlock.find(firstBlock), "null, ");
    std::string longBlock = json;
    longBlock.insert(longBlock.find(firstBlock) + firstBlock.size() - 1, " 11");
    struct Case {
        ImageFormat format;
        std::string content;
        std::string error;
    };
    const std::vector<Case> cases = {
        {ImageFormat::Raw, std::string(1000, 'x'),
         "holds 1000 bytes; a dump is exactly 1024 (S50, 1 KB) or 4096 (S70, 4 KB)"},
        {ImageFormat::Raw, std::string(4097, 'x'),
         "holds more than 4096 bytes; a dump is exactly 1024 (S50, 1 KB) or 4096 (S70, 4 KB)"},
        {ImageFormat::Eml, s50Lines.substr(33),
         "holds 63 lines of blocks; a dump has 64 (S50, 1 KB) or 256 (S70, 4 KB)"},
        {ImageFormat::Eml, "00112233445566778899AABBCCDDEEFF\n0011 secret! 5566\n",
         "line 2: only hex digits, - and blanks may stand in a 16-byte line"},
        {ImageFormat::Eml, "001122334455667788\n",
         "line 1: a line holds 32 hex digits or dashes, this one 18"},
        {ImageFormat::Eml, "00112233445566778899AABBCCDDEEFF00\n",
         "line 1: a line holds 32 hex digits or dashes, this one 34"},
        {ImageFormat::Eml, "0-112233445566778899AABBCCDDEEFF\n", "line 1: byte 1 is half a dash"},
        {ImageFormat::Eml, std::string(300, '0'), "line 1: longer than 200 characters"},
        {ImageFormat::Text, "00112233445566778899AABBCCDDEEFF\n",
         "line 1: the dump starts with a sector header, \"+Sector: 0\""},
        {ImageFormat::Text, "+Sector: 40\n", "line 1: a sector header names a sector from 0 to 39"},
        {ImageFormat::Text, "+Sector: 1\n" + s50Lines.substr(0, 99),
         "line 1: sector 1 has 3 lines, it needs 4"},
        {ImageFormat::Text, "+Sector: 1\n+Sector: 1\n", "line 2: sector 1 stands twice"},
        {ImageFormat::Text, "\n\n", "holds no sector"},
        {ImageFormat::Json, "{\"format\": \"rfid-card-image\",\n \"version\": 1,\n oops}",
         "line 3: not JSON"},
        {ImageFormat::Json, "[[[[[[]]]]]]", "line 1: nested deeper than a card image nests"},
        {ImageFormat::Json, "{\"version\": 1e999}", "not JSON: a number out of range"},
        {ImageFormat::Json, "{\"cards\": []}", "format: not \"rfid-card-image\": no card image"},
        {ImageFormat::Json,
         "{\"format\": \"rfid-card-image\", \"version\": 1, \"family\": \"mifare-s20\"}",
         "family: none of mifare-s50, mifare-s70"},
        {ImageFormat::Json,
         "{\"format\": \"rfid-card-image\", \"version\": 1, \"family\": \"mifare-s50\", "
         "\"blocks\": []}",
         "blocks: an array of 64 blocks"},
        {ImageFormat::Json, badKey, "sector 0: key A differs from its trailer's bytes"},
        {ImageFormat::Json, extraBlock, "blocks: an array of 64 blocks"},
        {ImageFormat::Json, longBlock,
         "blocks[0]: a line holds 32 hex digits or dashes, this one 34"},
    };
    for (const Case& c : cases) {
        const ImageReading reading = readImage(c.format, c.content, kShapes);
        EXPECT_FALSE(reading.image) << c.error;
        EXPECT_EQ(reading.error, c.error);
    }
}

}  // namespace
}  // namespace rfid::cards
