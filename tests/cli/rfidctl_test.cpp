#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "cli/program_run.h"

namespace rfid {
namespace {

using testing::runRfidctl;
using testing::shownLines;
using Lines = std::vector<std::string>;

constexpr const char* kReport[] = {
    "读取输出格式成功   <T>",
    "输出格式为：  10位10进制（id后4字节转换）",
    "输出格式：  前面不加分号 ",
    "输出格式：  中间不加逗号 ",
    "输出格式：  后面不加问号 ",
    "输出格式：  最后面不加回车 ",
    "",
};

std::string repeated(const std::string& text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) {
        all += text;
    }
    return all;
}

std::string describe(const std::vector<std::string>& args) {
    std::string text = "rfidctl";
    for (const std::string& arg : args) {
        text += " " + arg;
    }
    return text;
}

// One command against a fresh simulated reader (address 00, output format 0F, no additions):
// the exit status and every line printed, time stamps as <T>; a command that prints no line
// says on standard error what it sent.
TEST(RfidctlTest, CommandsPrintTheLogLinesAndExitByTheLastReply) {
    struct Case {
        std::vector<std::string> args;
        int status;
        Lines lines;
        std::string err = {};
    };
    const std::vector<Case> cases = {
        {{"--sim", "--trace", "format", "set"},
         0,
         {"发送...AA0009820F0000000000000084BB", "接收...AA00010001BB", "输出格式设置成功   <T>",
          ""}},
        // 0d goes out with the window's lower-case digit; any case is accepted
        {{"--sim", "--trace", "format", "set", "0D", "--semicolon", "--question", "--comma",
          "--cr"},
         0,
         {"发送...AA0009820d0101010100000086BB", "接收...AA00010001BB", "输出格式设置成功   <T>",
          ""}},
        {{"--sim", "--trace", "format", "set", "0a"},
         0,
         {"发送...AA0009820A0000000000000081BB", "接收...AA00010001BB", "输出格式设置成功   <T>",
          ""}},
        {{"--sim", "format", "get"}, 0, {std::begin(kReport), std::end(kReport)}},
        // options may follow the command as well
        {{"format", "get", "--sim"}, 0, {std::begin(kReport), std::end(kReport)}},
        {{"--sim", "address", "get"}, 0, {"系统地址为 : 00   <T>", ""}},
        {{"--sim", "serial", "get"},
         0,
         {"读序列号成功   <T>", "地址为：00", "序列号为：0F00000000000000", ""}},
        {{"--sim", "--trace", "serial", "set"},
         0,
         {"发送...AA000982FFFFFFFFFFFFFFFF8BBB", "接收...AA00010001BB", "机器序列号设置成功   <T>",
          ""}},
        {{"--sim", "--trace", "serial", "set", "01", "02", "03", "04", "05", "06", "07", "08"},
         0,
         {"发送...AA000982010203040506070883BB", "接收...AA00010001BB", "机器序列号设置成功   <T>",
          ""}},
        {{"--sim", "--trace", "baud", "set"},
         0,
         {"发送...AA0002810083BB", "接收...AA00010001BB", "波特率设置成功   <T>", ""}},
        {{"--sim", "--trace", "baud", "set", "115200"},
         0,
         {"发送...AA0002810487BB", "接收...AA00010001BB", "波特率设置成功   <T>", ""}},
        // a rate the reader does not know sends command 81 alone, which the reader refuses
        {{"--sim", "--trace", "baud", "set", "4800"},
         1,
         {"发送...AA00018180BB", "接收...AA0002018586BB", "波特率设置失败   <T>",
          "输入参数或者输入命令格式错误....", ""}},
        {{"--sim", "--trace", "led"},
         0,
         {"发送...AA00038816039EBB", "接收...AA00010001BB", "设置LED操作成功   <T>", ""}},
        {{"--sim", "--trace", "led-r", "20", "05"},
         0,
         {"发送...AA0003872005A1BB", "接收...AA00010001BB", "设置LED-R操作成功   <T>", ""}},
        {{"--sim", "--trace", "buzzer"},
         0,
         {"发送...AA00038916039FBB", "接收...AA00010001BB", "设置BUZ操作成功   <T>", ""}},
        // the reading-mode switches report nothing; the trace shows the exchange, and without
        // it standard error says what was sent
        {{"--sim", "mode", "active"},
         0,
         {},
         "rfidctl: mode active: sent AA00020f010CBB; reply AA00010001BB\n"},
        {{"--sim", "--trace", "mode", "passive"},
         0,
         {"发送...AA00020f020FBB", "接收...AA00010001BB"}},
        {{"--sim", "--trace", "raw", "AA", "00", "01", "83", "82", "BB"},
         0,
         {"发送...AA00018382BB", "接收...AA000A00000F0000000000000005BB"}},
        // a frame without hex digits writes nothing the reader can answer
        {{"--sim", "--trace", "raw", "zz"}, 2, {"发送..."}},
        {{"--sim", "raw", "AA00018382BB"},
         0,
         {},
         "rfidctl: raw: sent AA00018382BB; reply AA000A00000F0000000000000005BB\n"},
        // rfidctl pads a byte given as one digit, where the window sends it as typed
        {{"--sim", "--trace", "address", "set", "5"},
         0,
         {"发送...AA0002800587BB", "接收...AA00010001BB", "读写器地址设置成功   <T>", ""}},
        {{"--sim", "--trace", "led", "6", "3"},
         0,
         {"发送...AA00038806038EBB", "接收...AA00010001BB", "设置LED操作成功   <T>", ""}},
        {{"--sim", "--trace", "mifare", "read", "--start", "4", "--count", "1"},
         1,
         {"发送...AA000A20000104FFFFFFFFFFFF2FBB", "接收...AA0002018380BB", "读卡失败   <T>",
          "卡不存在....", ""}},
        // the selector's lower-case form goes into the frame; no reader answers at 0a
        {{"--sim", "--trace", "--address", "0A", "format", "get"},
         2,
         {"发送...AA0a018388BB", "通讯错误，没有接收到数据..   <T>", ""}},
    };
    for (const Case& c : cases) {
        const auto run = runRfidctl(c.args);
        EXPECT_EQ(run.status, c.status) << describe(c.args) << "\n" << run.out << run.err;
        EXPECT_EQ(shownLines(run.out), c.lines) << describe(c.args);
        EXPECT_EQ(run.err, c.err) << describe(c.args);
    }
}

// A repeated command ends with its passes, its failures by kind and its rate on stderr; a
// single run says nothing there.
TEST(RfidctlTest, RepeatedRunsEndWithTheirTally) {
    const struct {
        std::vector<std::string> args;
        int status;
        std::vector<std::string> lines;
        std::string tally;  // up to the rate
    } cases[] = {
        {{"--sim", "--repeat", "2", "--interval", "0", "address", "get"},
         0,
         {"系统地址为 : 00   <T>", "", "系统地址为 : 00   <T>", ""},
         "rfidctl: 2 passes, 0 failed (status 01: 0, no reply: 0, damaged: 0), "},
        // No reader answers at 0a.
        {{"--sim", "--repeat", "3", "--interval", "0", "--address", "0a", "format", "get"},
         2,
         {"通讯错误，没有接收到数据..   <T>", "", "通讯错误，没有接收到数据..   <T>", "",
          "通讯错误，没有接收到数据..   <T>", ""},
         "rfidctl: 3 passes, 3 failed (status 01: 0, no reply: 3, damaged: 0), "},
    };
    const std::regex rate(R"(([0-9]+\.[0-9]|—) passes/s\n)");
    for (const auto& c : cases) {
        const auto run = runRfidctl(c.args);
        EXPECT_EQ(run.status, c.status) << describe(c.args);
        EXPECT_EQ(shownLines(run.out), c.lines) << describe(c.args);
        ASSERT_TRUE(run.err.starts_with(c.tally)) << describe(c.args) << run.err;
        EXPECT_TRUE(std::regex_match(run.err.substr(c.tally.size()), rate)) << run.err;
    }
    EXPECT_EQ(runRfidctl({"--sim", "--repeat", "1", "address", "get"}).err, "");
}

// --json: one object a line for each command run, batch lines each, that a JSON parser reads;
// --quiet: nothing but errors. The exit status is the same either way.
TEST(RfidctlTest, JsonObjectsAndQuietRuns) {
    const std::string batch = "address get\nmode active\n--address 0a format get\n";
    const auto json = runRfidctl({"--sim", "--json", "batch", "-"}, batch);
    EXPECT_EQ(json.status, 2) << json.err;
    EXPECT_EQ(json.err, "");
    std::vector<nlohmann::json> objects;
    std::istringstream lines(json.out);
    for (std::string line; std::getline(lines, line);) {
        objects.push_back(nlohmann::json::parse(line));
    }
    ASSERT_EQ(objects.size(), 3u) << json.out;
    EXPECT_EQ(objects[0]["command"], "address get");
    EXPECT_EQ(objects[0]["status"], 0);
    ASSERT_EQ(objects[0]["exchanges"].size(), 1u);
    EXPECT_EQ(objects[0]["exchanges"][0]["sent"], "AA00018382BB");
    EXPECT_EQ(objects[0]["exchanges"][0]["reply"], "AA000A00000F0000000000000005BB");
    ASSERT_EQ(objects[0]["lines"].size(), 2u);
    EXPECT_TRUE(objects[0]["lines"][0].get<std::string>().starts_with("系统地址为 : 00   "));
    EXPECT_EQ(objects[1]["command"], "mode active");
    EXPECT_EQ(objects[1]["lines"], nlohmann::json::array());
    EXPECT_EQ(objects[2]["command"], "format get");
    EXPECT_EQ(objects[2]["status"], 2);
    EXPECT_EQ(objects[2]["exchanges"][0]["reply"], nullptr);

    const auto quiet = runRfidctl({"--sim", "--quiet", "batch", "-"}, batch);
    EXPECT_EQ(quiet.status, 2);
    EXPECT_EQ(quiet.out, "");
    EXPECT_EQ(quiet.err, "");
    const auto repeated =
        runRfidctl({"--sim", "--quiet", "--repeat", "2", "--interval", "0", "mode", "active"});
    EXPECT_EQ(repeated.status, 0);
    EXPECT_EQ(repeated.out + repeated.err, "") << "no tally, no word of what was sent";
}

// --json names the fields of a reply where the command's report shows any, at the report's
// places; a failure, and a dump, which prints its own lines, have none.
TEST(RfidctlTest, JsonNamesTheReportsFields) {
    const std::string batch =
        "address get\n"
        "mifare read\n"
        "mifare value init\n"
        "mifare value inc\n"
        "mifare uid\n"
        "iso15693 inventory\n"
        "mifare read --key 000000000000\n"
        "mifare dump\n";
    const auto run = runRfidctl(
        {"--sim=" + std::string(SIM_FIELDS_DIR) + "/all.json", "--json", "batch", "-"}, batch);
    std::vector<nlohmann::json> objects;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        objects.push_back(nlohmann::json::parse(line));
    }
    ASSERT_EQ(objects.size(), 8u) << run.out << run.err;
    EXPECT_EQ(objects[0]["fields"], nlohmann::json({{"address", "00"}}));
    const nlohmann::json& read = objects[1]["fields"];
    EXPECT_EQ(read["card_number"].get<std::string>().size(), 8u) << read;
    // The page's start values read four blocks from block 10 (hex), whose text all.json holds.
    EXPECT_EQ(read["data"].get<std::string>().size(), 128u) << read;
    EXPECT_TRUE(read["data"].get<std::string>().starts_with("48656C6C6F")) << read;
    // The value as the card keeps it, least significant byte first: 34816 + 8192.
    EXPECT_EQ(objects[3]["fields"]["value_bytes"], "00A80000");
    EXPECT_EQ(objects[3]["fields"]["value"], "43008");
    EXPECT_EQ(objects[4]["fields"]["card_number"], read["card_number"]);
    EXPECT_EQ(objects[4]["fields"]["cards"], "several");
    ASSERT_EQ(objects[5]["fields"]["uids"].size(), 1u) << objects[5];
    EXPECT_TRUE(objects[5]["fields"]["uids"][0].get<std::string>().starts_with("E0"));
    EXPECT_NE(objects[6]["status"], 0);
    EXPECT_FALSE(objects[6].contains("fields")) << objects[6];
    EXPECT_FALSE(objects[7].contains("fields")) << objects[7];
}

// Wrong usage sends nothing, prints nothing on stdout and says what is wrong on stderr.
TEST(RfidctlTest, WrongUsageExits64WithAMessage) {
    struct Case {
        std::vector<std::string> args;
        std::string says;  // part of the message on stderr
    };
    const std::vector<Case> cases = {
        {{"--sim"}, "a command is required: one of format, address"},
        {{"--sim", "format"}, "one of get, set"},
        {{"--sim", "bogus"}, "bogus is not a command"},
        {{"--sim", "format", "get", "--bogus"}, "--bogus"},
        {{"--sim", "format", "--bogus"}, "--bogus is not an option"},
        {{"--sim", "format", "set", "10"}, "10 is not a format code"},
        {{"--sim", "format", "set", "0F", "0A"}, "0A"},
        {{"--sim", "--address", "21", "format", "get"}, "21 is not a reader address"},
        {{"--sim", "--address", "5", "format", "get"}, "5 is not a reader address"},
        {{"--sim", "--address", "0x", "format", "get"}, "0x is not a reader address"},
        {{"--sim", "--repeat", "0", "format", "get"}, "rfidctl: --repeat must be 1 or more\n"},
        {{"--sim", "--repeat", "99999999999", "format", "get"},
         "rfidctl: --repeat must be at most 2147483647\n"},
        {{"--sim", "--repeat", "many", "format", "get"},
         "rfidctl: --repeat takes a whole number, not many\n"},
        {{"--sim", "--interval", "-1", "format", "get"}, "rfidctl: --interval must be 0 or more\n"},
        // a byte, a key or a value that no frame could carry whole is refused, never sent
        {{"--sim", "address", "set", "123"}, "HH: 123 is not one byte in hex (00 to FF)"},
        {{"--sim", "led", "1G", "03"}, "PERIOD: 1G is not one byte in hex"},
        {{"--sim", "mifare", "read", "--count", "004"}, "--count: 004 is not one byte in hex"},
        {{"--sim", "mifare", "read", "--key", "GG"}, "--key: GG is not 6 bytes in hex"},
        {{"--sim", "mifare", "read", "--key", "FFFFFFFFFFF"},
         "--key: FFFFFFFFFFF holds 11 hex digits; 6 bytes are 12"},
        {{"--sim", "mifare", "value", "init", "-1"}, "VALUE: -1 is not 4 bytes in hex"},
        {{"--sim", "mifare", "value", "init", "99999999999"}, "VALUE: 99999999999 holds 11 hex"},
        // a pasted line is not echoed whole
        {{"--sim", "address", "set", repeated("7", 100)}, repeated("7", 40) + "... is not one"},
        {{"--sim", "--json", "--quiet", "format", "get"}, "excludes"},
        {{"--sim", "address", "set"}, "HH"},
        {{"--sim", "raw"}, "HEX"},
        {{"--sim", "mode", "sideways"}, "sideways is not a command: one of active, passive"},
        {{"--sim", "led", "16", "03", "01"}, "01"},
        {{"--sim=/nonexistent/field.json", "format", "get"}, "/nonexistent/field.json"},
        {{"--sim", "batch"}, "FILE"},
        {{"--sim", "batch", "/nonexistent/batch.txt"}, "/nonexistent/batch.txt"},
        {{"--sim", "batch", "/"}, "cannot read /: it is a folder"},
        // input without line feeds is refused at the bound, not held
        {{"--sim", "batch", "/dev/zero"}, "line 1: longer than 4096 bytes"},
        // refused before anything is built from them, not as a log line after the exchange
        {{"--sim", "raw", repeated("AA ", 256)}, "the frame holds 256 bytes"},
        {{"--sim", "serial", "set", repeated("FF", 250)}, "the serial number holds 250 bytes"},
    };
    for (const Case& c : cases) {
        const auto run = runRfidctl(c.args);
        EXPECT_EQ(run.status, 64) << describe(c.args);
        EXPECT_EQ(run.out, "") << describe(c.args);
        EXPECT_NE(run.err.find(c.says), std::string::npos) << describe(c.args) << "\n" << run.err;
        EXPECT_TRUE(run.err.starts_with("rfidctl: ")) << describe(c.args) << "\n" << run.err;
    }
}

TEST(RfidctlTest, HelpAndVersionExit0) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, {"format", "set", "--help"}, {"--version"}}) {
        const auto run = runRfidctl(args);
        EXPECT_EQ(run.status, 0) << describe(args);
        EXPECT_FALSE(run.out.empty()) << describe(args);
        EXPECT_EQ(run.err, "") << describe(args);
    }
    EXPECT_NE(runRfidctl({"--help"}).out.find("--sim[=FIELD.json]"), std::string::npos);
    EXPECT_NE(runRfidctl({"--help"}).out.find("each run starts a fresh simulated reader"),
              std::string::npos);
    EXPECT_NE(runRfidctl({"format", "set", "--help"}).out.find("--semicolon"), std::string::npos);
    EXPECT_EQ(runRfidctl({"--version"}).out.rfind("rfidctl ", 0), 0u);
}

// Lines that cannot be written are a failure said on standard error, not a silent success.
TEST(RfidctlTest, OutputThatCannotBeWrittenExits74) {
    using testing::Output;
    const struct {
        std::vector<std::string> args;
        Output output;
        const char* reason;
    } cases[] = {
        {{"--sim", "format", "get"}, Output::Full, "No space left on device"},
        {{"--sim", "format", "get"}, Output::Closed, "Bad file descriptor"},
        {{"--sim", "--repeat", "3", "--interval", "0", "address", "get"},
         Output::Full,
         "No space left on device"},
        {{"--help"}, Output::Full, "No space left on device"},
        {{"--version"}, Output::Closed, "Bad file descriptor"},
    };
    for (const auto& c : cases) {
        const auto run = runRfidctl(c.args, {}, {}, c.output);
        EXPECT_EQ(run.status, 74) << describe(c.args);
        // A repeated run's tally goes before it.
        EXPECT_TRUE(
            run.err.ends_with(
                "\nrfidctl: cannot write to standard output: " + std::string(c.reason) + "\n") ||
            run.err == "rfidctl: cannot write to standard output: " + std::string(c.reason) + "\n")
            << describe(c.args) << run.err;
    }
    // Nothing printed, nothing to fail.
    EXPECT_EQ(runRfidctl({"--sim", "mode", "active"}, {}, {}, Output::Closed).status, 0);
}

// --library wins over --sim and the environment, --sim over the environment; a library that
// cannot be loaded is said once on standard error, naming the file, and nothing is printed as
// the reader's reply.
TEST(RfidctlTest, LibraryChoiceAndALibraryThatCannotBeLoaded) {
    const std::string missing = "/nonexistent/libreader.so";
    struct Case {
        std::vector<std::string> args;
        std::string environment;  // RFID_READER_LIBRARY, if not empty
        std::string input;
        int status;
        std::string named;  // the file the failure names, if any
    };
    const std::vector<Case> cases = {
        {{"--library", missing, "address", "get"}, "", "", 2, missing},
        {{"--sim", "--library", missing, "address", "get"}, "", "", 2, missing},
        {{"address", "get"}, missing, "", 2, missing},
        {{"--sim", "address", "get"}, missing, "", 0, ""},
        {{"--library", missing, "--repeat", "3", "--interval", "0", "address", "get"},
         "",
         "",
         2,
         missing},
        {{"--library", missing, "batch", "-"}, "", "address get\nformat get\n", 2, missing},
        {{"--library", missing, "mode", "active"}, "", "", 2, missing},
    };
    for (const Case& c : cases) {
        std::map<std::string, std::string> environment;
        if (!c.environment.empty()) {
            environment["RFID_READER_LIBRARY"] = c.environment;
        }
        const auto run = runRfidctl(c.args, c.input, environment);
        EXPECT_EQ(run.status, c.status) << describe(c.args);
        const Lines lines = shownLines(run.out);
        if (c.named.empty()) {
            EXPECT_EQ(lines, (Lines{"系统地址为 : 00   <T>", ""})) << describe(c.args);
            continue;
        }
        EXPECT_EQ(run.out, "") << describe(c.args);
        EXPECT_EQ(run.err.rfind("rfidctl: 无法载入读写器库 " + c.named, 0), 0u)
            << describe(c.args) << "\n"
            << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

// A reply whose status is neither 00 nor 01 is damaged: exit status 2, also when nothing reports
// it.
TEST(RfidctlTest, DamagedReplyExits2) {
    struct Case {
        std::vector<std::string> args;
        Lines lines;
    };
    const std::vector<Case> cases = {
        {{"address", "get"}, {"数据丢包，流水校验出错   <T>", ""}},
        {{"mode", "active"}, {}},
        {{"--trace", "raw", "AA00018382BB"}, {"发送...AA00018382BB", "接收...AA0002020000BB"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--library", DAMAGED_REPLY_LIBRARY_PATH};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto run = runRfidctl(args);
        EXPECT_EQ(run.status, 2) << describe(args) << "\n" << run.out << run.err;
        EXPECT_EQ(shownLines(run.out), c.lines) << describe(args);
    }
}

class RfidctlFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("rfidctl-test-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string file(const std::string& name, const std::string& text) const {
        const std::filesystem::path path = dir / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    std::filesystem::path dir;
};

TEST_F(RfidctlFileTest, SimulatorFieldIsLoadedBeforeTheCommand) {
    const std::string field =
        file("field.json", R"({"reader": {"address": "07", "serial": "0A 01 00 01 00 11 22 33"}})");
    const auto run = runRfidctl({"--sim=" + field, "--address", "07", "serial", "get"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(shownLines(run.out),
              (Lines{"读序列号成功   <T>", "地址为：07", "序列号为：0A01000100112233", ""}));

    const std::string bad = file("bad.json", R"({"reader": {"adress": "07"}})");
    const auto refused = runRfidctl({"--sim=" + bad, "serial", "get"});
    EXPECT_EQ(refused.status, 64);
    EXPECT_EQ(refused.out, "");
    EXPECT_NE(refused.err.find("adress"), std::string::npos) << refused.err;

    // a description that is no UTF-8 text is named with its bytes escaped
    const std::string notText =
        file("not-text.json", "{\"reader\": {\"address\": \"\xFF\x1B[2J\"}}");
    const auto escaped = runRfidctl({"--sim=" + notText, "serial", "get"});
    EXPECT_EQ(escaped.status, 64);
    EXPECT_NE(escaped.err.find("\\xFF"), std::string::npos) << escaped.err;
    EXPECT_EQ(escaped.err.find_first_of("\xFF\x1B"), std::string::npos) << escaped.err;

    // only the simulated reader can load a field
    const auto notSimulated =
        runRfidctl({"--sim=" + field, "--library", "/nonexistent/lib.so", "serial", "get"});
    EXPECT_EQ(notSimulated.status, 64);
    EXPECT_EQ(notSimulated.out, "");
}

// A batch runs in one process, so the simulated reader keeps what earlier lines did to it.
TEST_F(RfidctlFileTest, BatchKeepsTheReaderStateBetweenLines) {
    const std::string script =
        "# give the reader address 05, then talk to it there\n"
        "address set 05\n"
        "\n"
        "format get\n"
        "  # an indented comment\r\n"
        "--address 05 format set 0d --cr\r\n"
        "--address 05 format get\n";
    const Lines expected = {
        "读写器地址设置成功   <T>",
        "",
        // the old address no longer answers
        "通讯错误，没有接收到数据..   <T>",
        "",
        "输出格式设置成功   <T>",
        "",
        "读取输出格式成功   <T>",
        "输出格式为：  00+8位10进制（id后3字节转换）",
        "输出格式：  前面不加分号 ",
        "输出格式：  中间不加逗号 ",
        "输出格式：  后面不加问号 ",
        "输出格式：  最后面加回车",
        "",
    };
    const auto fromFile = runRfidctl({"--sim", "batch", file("script.txt", script)});
    EXPECT_EQ(fromFile.status, 0) << fromFile.err;
    EXPECT_EQ(shownLines(fromFile.out), expected);

    const auto fromInput = runRfidctl({"--sim", "batch", "-"}, script);
    EXPECT_EQ(fromInput.status, 0) << fromInput.err;
    EXPECT_EQ(shownLines(fromInput.out), expected);
}

TEST_F(RfidctlFileTest, BatchOptionsApplyPerLineAndTheLastReplyGivesTheStatus) {
    struct Case {
        std::vector<std::string> args;
        std::string script;
        int status;
        Lines lines;
    };
    const std::vector<Case> cases = {
        // the outer --address and --trace hold for every line that sets none of its own
        {{"--sim", "--trace", "--address", "07", "batch", "-"},
         "address get\n--address 00 address get\naddress get\n",
         2,
         {"发送...AA07018385BB", "通讯错误，没有接收到数据..   <T>", "", "发送...AA00018382BB",
          "接收...AA000A00000F0000000000000005BB", "系统地址为 : 00   <T>", "",
          "发送...AA07018385BB", "通讯错误，没有接收到数据..   <T>", ""}},
        {{"--sim", "batch", "-"},
         "--trace address get\naddress get\n",
         0,
         {"发送...AA00018382BB", "接收...AA000A00000F0000000000000005BB", "系统地址为 : 00   <T>",
          "", "系统地址为 : 00   <T>", ""}},
        // a failure before the last line does not decide the status
        {{"--sim", "batch", "-"},
         "baud set 4800\naddress get\n",
         0,
         {"波特率设置失败   <T>", "输入参数或者输入命令格式错误....", "", "系统地址为 : 00   <T>",
          ""}},
        {{"--sim", "batch", "-"},
         "address get\nbaud set 4800\n",
         1,
         {"系统地址为 : 00   <T>", "", "波特率设置失败   <T>", "输入参数或者输入命令格式错误....",
          ""}},
        {{"--sim", "batch", "-"},
         "--repeat 2 --interval 0 address get\n",
         0,
         {"系统地址为 : 00   <T>", "", "系统地址为 : 00   <T>", ""}},
        {{"--sim", "--repeat", "2", "--interval", "0", "batch", "-"},
         "address get\n",
         0,
         {"系统地址为 : 00   <T>", "", "系统地址为 : 00   <T>", ""}},
    };
    for (const Case& c : cases) {
        const auto run = runRfidctl(c.args, c.script);
        EXPECT_EQ(run.status, c.status) << c.script << run.err;
        EXPECT_EQ(shownLines(run.out), c.lines) << c.script;
    }
}

// A batch on the simulated reader takes a card away and brings it back: the halted card that no
// longer answered "Idle" comes back fresh, and one taken away is no card at all.
TEST_F(RfidctlFileTest, BatchTakesSimulatedCardsOutAndPutsThemBack) {
    const std::string field =
        file("field.json", R"({"cards": [{"family": "mifare-s50", "uid": "3E 5A 91 C7"}]})");
    const std::string script =
        "mifare uid --halt\n"    // read, then halted
        "mifare uid\n"           // a halted card does not answer Idle
        "sim remove 3E5A91C7\n"  //
        "mifare uid --all\n"     // nor does a card that is not there, even to All
        "sim add 3E 5A 91 C7\n"  // back, idle
        "mifare uid\n";
    const auto run = runRfidctl({"--sim=" + field, "batch", "-"}, script);
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<std::string> outcomes;
    for (const std::string& line : shownLines(run.out)) {
        if (line.starts_with("操作成功") || line.starts_with("读卡号操作失败")) {
            outcomes.push_back(line);
        }
    }
    EXPECT_EQ(outcomes, (Lines{"操作成功   <T>", "读卡号操作失败   <T>", "读卡号操作失败   <T>",
                               "操作成功   <T>"}))
        << run.out;
    EXPECT_NE(run.err.find("rfidctl: card 3E5A91C7 taken out of the field"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("rfidctl: card 3E 5A 91 C7 put back into the field"), std::string::npos)
        << run.err;

    // A card that is not there to move, or no simulator: refused, exit 64, the reason said.
    const struct {
        std::vector<std::string> args;
        std::string script;
        std::string says;
    } refused[] = {
        {{"--sim=" + field, "batch", "-"}, "sim add 3E5A91C7\n", "is out of the field"},
        {{"--sim=" + field, "batch", "-"}, "sim remove 01020304\n", "is in the field"},
        {{"--sim=" + field, "batch", "-"}, "sim remove 3E5A91C\n", "whole hex bytes"},
        {{"--sim=" + field, "batch", "-"}, "sim remove 3E5A91CG\n", "hex bytes"},
        {{"--library", "/nonexistent/lib.so", "batch", "-"},
         "sim remove 3E5A91C7\n",
         "not the simulated reader"},
    };
    for (const auto& each : refused) {
        const auto refusal = runRfidctl(each.args, each.script);
        EXPECT_EQ(refusal.status, 64) << each.script;
        EXPECT_NE(refusal.err.find(each.says), std::string::npos) << each.script << refusal.err;
    }
}

// Every line is checked before any runs: a wrong line names its number and nothing is sent.
TEST_F(RfidctlFileTest, WrongBatchLineExits64BeforeAnythingRuns) {
    struct Case {
        std::string script;
        std::string says;
    };
    const std::vector<Case> cases = {
        {"address set 05\n# comment\n\nformat set zz\n", "line 4"},
        {"address get\nbogus\n", "line 2"},
        {"address get\n--address 33 address get\n", "line 2"},
        {"batch other.txt\n", "line 1"},
        {"--sim address get\n", "line 1"},
        {"--library x.so address get\n", "line 1"},
        {"--help\n", "line 1"},
        {"# only comments\n\n", "no command"},
        {"address set 05\nraw " + repeated("AA ", 256) + "\n",
         "line 2: raw: the frame holds 256 bytes"},
        {"serial set " + repeated("00", 250) + "\n",
         "line 1: serial set: the serial number holds 250 bytes"},
        {"address get\n#" + std::string(4096, 'x') + "\n", "line 2: longer than 4096 bytes"},
        // 4096 bytes are taken, with or without a CR before the line feed
        {"#" + std::string(4095, 'x') + "\r\n#" + std::string(4095, 'x') + "\nbogus\n", "line 3"},
        {"", "no command"},
        // bytes that are no text are repeated escaped
        {"mifare read --key \xFF\xFE\n", "line 1: --key: \\xFF\\xFE is not 6 bytes in hex"},
        {"address get\naddress get \xC3(\x1B[2J\n",
         "line 2: The following argument was not expected: \\xC3(\\x1B[2J"},
    };
    for (const Case& c : cases) {
        const auto run = runRfidctl({"--sim", "batch", "-"}, c.script);
        EXPECT_EQ(run.status, 64) << c.script;
        EXPECT_EQ(run.out, "") << c.script;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.script << "\n" << run.err;
        EXPECT_EQ(run.err.find_first_of("\xFF\xC3\x1B"), std::string::npos) << run.err;
    }
}

// A batch line naming a batch is refused without reading that file, so a file naming itself
// cannot make the tool recurse, and a missing one is reported as what it is: a nested batch.
TEST_F(RfidctlFileTest, BatchLineNamingABatchIsRefusedWithoutReadingIt) {
    const std::string self = (dir / "self.txt").string();
    file("self.txt", "address get\nbatch " + self + "\n");
    const std::vector<std::vector<std::string>> runs = {
        {"--sim", "batch", self},
        {"--sim", "batch", file("outer.txt", "batch " + self + "\n")},
        {"--sim", "batch",
         file("missing.txt", "address get\nbatch " + (dir / "none.txt").string() + "\n")},
    };
    for (const auto& args : runs) {
        const auto run = runRfidctl(args);
        EXPECT_EQ(run.status, 64) << args.back() << run.err;
        EXPECT_EQ(run.out, "") << args.back();
        EXPECT_NE(run.err.find("a batch cannot run another batch"), std::string::npos)
            << args.back() << "\n"
            << run.err;
    }
}

}  // namespace
}  // namespace rfid
