// Field descriptions loaded through the control functions, as `--sim=FIELD.json` loads them.

#include "sim/field.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "support/simulated_reader.h"

namespace rfid::testing {
namespace {

struct FieldCase {
    const char* name;
    const char* json;
    const char* address;    // where the reader answers afterwards
    const char* readReply;  // its answer to 83
};

void PrintTo(const FieldCase& c, std::ostream* out) {
    *out << c.name;
}

const std::vector<FieldCase> kFields = {
    {"Empty", "{}", "00", "AA000A00000F0000000000000005BB"},
    {"NoCards", R"({"reader": {"address": "00", "serial": "0F00000000000000"}, "cards": []})", "00",
     "AA000A00000F0000000000000005BB"},
    {"AddressAndSerial", R"({"reader": {"address": "1a", "serial": "07 01 01 01 01 00 00 00"}})",
     "1A", "AA1A0A001A07010101010000000DBB"},
    {"EverySetting",
     R"({"reader": {"address": "20", "serial": "FFFFFFFFFFFFFFFF", "baud": "04",
         "mode": "active", "led": {"period": "01", "count": "02"},
         "led_r": {"count": "05"}, "buzzer": {}}})",
     "20", "AA200A0020FFFFFFFFFFFFFFFF0ABB"},
};

class FieldLoading : public SimulatedReaderTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(FieldLoading, SetsTheReaderItDescribes) {
    const FieldCase& c = GetParam();
    run("80 09");  // a reader changed before loading
    EXPECT_EQ(control.loadField(c.json), "");
    session.setadd = c.address;
    run("83");
    EXPECT_EQ(session.ReceivedHex, c.readReply);
}

INSTANTIATE_TEST_SUITE_P(Sim, FieldLoading, ::testing::ValuesIn(kFields),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadField {
    const char* name;
    const char* json;
    const char* errorPart;  // the error text names what is wrong
};

void PrintTo(const BadField& c, std::ostream* out) {
    *out << c.name;
}

const std::vector<BadField> kBadFields = {
    {"Malformed", R"({"reader": {"address": "05")", "malformed JSON"},
    {"NumberTooLarge", R"({"reader": {"baud": 1e999}})", "malformed JSON"},
    {"NotAnObject", "[1, 2]", "expected an object"},
    {"UnknownFamily", R"({"cards": [{"family": "teapot"}]})", "unknown card family \"teapot\""},
    {"FamilyMissing", R"({"cards": [{}]})", "cards[0]: \"family\""},
    {"CardsNotAList", R"({"cards": {"family": "teapot"}})", "cards: expected a list"},
    {"AddressNotHex", R"({"reader": {"address": "GG"}})", "reader.address"},
    {"AddressTwoBytes", R"({"reader": {"address": "0102"}})", "reader.address"},
    {"AddressAsNumber", R"({"reader": {"address": 5}})", "reader.address"},
    {"SerialTooShort", R"({"reader": {"serial": "0F00"}})", "reader.serial: expected 8 bytes"},
    {"BaudOutOfRange", R"({"reader": {"baud": "05"}})", "reader.baud"},
    {"ModeUnknown", R"({"reader": {"mode": "sleepy"}})", "reader.mode"},
    {"SignalKeyUnknown", R"({"reader": {"led": {"periode": "01"}}})", "unknown key \"periode\""},
    {"ReaderKeyMisspelt", R"({"reader": {"adress": "05"}})", "unknown key \"adress\""},
    {"TopKeyUnknown", R"({"card": []})", "unknown key \"card\""},
};

class BadFields : public SimulatedReaderTest, public ::testing::WithParamInterface<BadField> {};

TEST_P(BadFields, AreRefusedWithTheirReasonAndChangeNothing) {
    const BadField& c = GetParam();
    run("80 05");
    const std::string error = control.loadField(c.json);
    EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
    session.setadd = "05";
    EXPECT_EQ(run("83"), Outcome::Success);
}

INSTANTIATE_TEST_SUITE_P(Sim, BadFields, ::testing::ValuesIn(kBadFields),
                         [](const auto& info) { return std::string(info.param.name); });

using FieldErrors = SimulatedReaderTest;

std::string nested(std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// Nesting is refused before the description is parsed, at any depth: writing a deep value into
// the error text used to recurse once per level until the stack ran out.
TEST_F(FieldErrors, NestingDeeperThanTheFormatIsRefused) {
    const struct {
        const char* name;
        std::string json;
        const char* errorPart;
    } cases[] = {
        {"top level, 1,000 deep", nested(1000), "nested deeper than 8 levels at byte 8"},
        {"top level, 100,000 deep", nested(100000), "nested deeper than 8 levels"},
        {"under reader, 100,000 deep", R"({"reader": )" + nested(100000) + "}",
         "nested deeper than 8 levels"},
        {"objects", std::string(100000, '{'), "nested deeper than 8 levels"},
        {"brackets in a text do not count", R"({"reader": {"mode": "[[[[[[[[[[\"[[[[[[[["}})",
         "reader.mode"},
        {"nine levels",
         R"({"cards": [{"family": "mifare-s50", "sectors": {"1": {"key_a": [[[[]]]]}}}]})",
         "nested deeper than 8 levels"},
    };
    for (const auto& c : cases) {
        const std::string error = control.loadField(c.json);
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.name << ": " << error;
    }
}

// A long value is quoted by its start and its length, and the work does not grow with it.
TEST_F(FieldErrors, EchoOnlyTheStartOfALongValue) {
    const std::string text(2000000, '7');
    const std::string list = "[" + std::string(2000000 * 2 - 1, ',') + "]";
    std::string numbers = "[";
    for (int i = 0; i < 1000000; ++i) {
        numbers += i == 0 ? "1" : ",1";
    }
    numbers += "]";
    // The first 40 characters of the text as JSON: its opening quote and 39 digits.
    const std::string textStart = "\"" + std::string(39, '7') + "... (2000000 characters)";
    const struct {
        const char* name;
        std::string json;
        std::string errorPart;
    } cases[] = {
        {"long text", R"({"reader": {"serial": ")" + text + R"("}})",
         "reader.serial: expected 8 bytes as hex text, got " + textStart},
        {"long list", R"({"reader": {"serial": )" + numbers + "}}",
         "reader.serial: expected 8 bytes as hex text, got [1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,"
         "1... (1000000 values)"},
        {"long key", R"({"reader": {")" + text + R"(": 1}})", "unknown key " + textStart},
        {"long family", R"({"cards": [{"family": ")" + text + R"("}]})",
         "unknown card family " + textStart},
        {"long text stopping the parser", R"({"reader": {"serial": ")" + text + "\x01\"}}",
         "malformed JSON"},
        {"long number", "{\"reader\": {\"baud\": 1" + text + "}}", "malformed JSON"},
        {"list of commas", R"({"reader": )" + list + "}", "malformed JSON"},
        {"many short texts in a list", R"({"cards": [)" + std::string(100000, '"') + "]}",
         "malformed JSON"},
    };
    for (const auto& c : cases) {
        const std::string error = control.loadField(c.json);
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.name << ": " << error;
        EXPECT_LT(error.size(), 300u) << c.name << ": " << error;
    }
}

// The parser would stop at a NUL byte and take the text before it.
TEST_F(FieldErrors, TextAfterANulByteIsRefused) {
    std::string json = R"({"reader": {"address": "05"}})";
    json += '\0';
    json += "garbage";
    const sim::ParsedField parsed = sim::parseField(json, {});
    EXPECT_FALSE(parsed.field.has_value());
    EXPECT_NE(parsed.error.find("NUL byte at byte 29"), std::string::npos) << parsed.error;
    EXPECT_NE(control.loadField(json).find("NUL byte at byte 29"), std::string::npos);
    run("80 09");
    session.setadd = "09";
    EXPECT_EQ(run("83"), Outcome::Success);
}

class FieldFiles : public SimulatedReaderTest {
protected:
    void TearDown() override {
        std::filesystem::remove_all(folder);
        SimulatedReaderTest::TearDown();
    }
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("sim_field_test_" + std::to_string(::getpid()));
    std::string write(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(folder);
        const std::filesystem::path path = folder / name;
        std::ofstream(path) << text;
        return path.string();
    }
};

TEST_F(FieldFiles, FileIsLoaded) {
    const std::string path = write("field.json", R"({"reader": {"address": "03"}})");
    EXPECT_EQ(control.loadFieldFile(path), "");
    session.setadd = "03";
    EXPECT_EQ(run("83"), Outcome::Success);
}

TEST_F(FieldFiles, ErrorsNameTheFile) {
    const std::string missing = (folder / "missing.json").string();
    const std::string bad = write("bad.json", "{");
    std::filesystem::create_directories(folder / "sub");
    for (const std::string& path : {missing, bad, (folder / "sub").string()}) {
        const std::string error = control.loadFieldFile(path);
        EXPECT_NE(error.find(path), std::string::npos) << error;
    }
    EXPECT_NE(control.loadFieldFile(bad).find("malformed JSON"), std::string::npos);
}

// Reading stops at a bound, even for a file without end; a NUL byte is not the end of the text.
TEST_F(FieldFiles, EndlessOrBrokenFilesAreRefused) {
    const std::string withNul = write("nul.json", std::string("{}\0{\"cards\": 5}", 15));
    const struct {
        std::string path;
        const char* errorPart;
    } cases[] = {
        {"/dev/zero", "is larger than 16 MiB"},
        {withNul, "NUL byte at byte 2"},
    };
    for (const auto& c : cases) {
        const std::string error = control.loadFieldFile(c.path);
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace rfid::testing
