// Field descriptions loaded through the control functions, as `--sim=FIELD.json` loads them.

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "sim_session.h"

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

class FieldLoading : public SimSession, public ::testing::WithParamInterface<FieldCase> {};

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

class BadFields : public SimSession, public ::testing::WithParamInterface<BadField> {};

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

using FieldErrors = SimSession;

TEST_F(FieldErrors, EchoOnlyTheStartOfALongValue) {
    const std::string error =
        control.loadField(R"({"reader": {"serial": ")" + std::string(100000, '7') + R"("}})");
    EXPECT_NE(error.find("reader.serial: expected 8 bytes"), std::string::npos) << error;
    EXPECT_LT(error.size(), 200u);
}

class FieldFiles : public SimSession {
protected:
    void TearDown() override {
        std::filesystem::remove_all(folder);
        SimSession::TearDown();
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

}  // namespace
}  // namespace rfid::testing
