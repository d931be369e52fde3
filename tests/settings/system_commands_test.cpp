#include "settings/system_commands.h"

#include <gtest/gtest.h>

#include "link/frame.h"
#include "support/fake_reader.h"

namespace rfid {
namespace {

using testing::kStamp;
using testing::SessionFixture;
using Lines = std::vector<std::string>;

const std::string T = kStamp;

// A status-00 reply to command 83 from address 00 holding `address` and the serial bytes.
std::string addressAndSerialReply(std::string_view address, std::string_view serial) {
    return buildFrame("00" + std::string(address) + std::string(serial), "00");
}

class SystemCommandsTest : public ::testing::Test, protected SessionFixture {};

TEST(BaudRateCodeTest, OnlyListedRatesHaveCodes) {
    struct Case {
        const char* text;
        std::optional<std::string> code;
    };
    const Case cases[] = {
        {"9600", "00"},          {"19200", "01"},         {"38400", "02"},
        {"57600", "03"},         {"115200", "04"},        {"4800", std::nullopt},
        {"", std::nullopt},      {" 9600", std::nullopt}, {"9600 ", std::nullopt},
        {"09600", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(baudRateCode(c.text), c.code) << '"' << c.text << '"';
    }
}

TEST_F(SystemCommandsTest, EachButtonSendsItsFrameAndReportsSuccess) {
    struct Case {
        const char* name;
        Operation operation;
        std::string reply;
        const char* frame;
        Lines lines;
    };
    const std::string plain = "AA00010001BB";
    const Case cases[] = {
        {"rate 9600",
         setBaudRate(kDefaultBaudRateText),
         plain,
         "AA0002810083BB",
         {"波特率设置成功   " + T + "\r\n"}},
        {"rate 19200",
         setBaudRate("19200"),
         plain,
         "AA0002810182BB",
         {"波特率设置成功   " + T + "\r\n"}},
        {"rate 38400",
         setBaudRate("38400"),
         plain,
         "AA0002810281BB",
         {"波特率设置成功   " + T + "\r\n"}},
        {"rate 57600",
         setBaudRate("57600"),
         plain,
         "AA0002810380BB",
         {"波特率设置成功   " + T + "\r\n"}},
        {"rate 115200",
         setBaudRate("115200"),
         plain,
         "AA0002810487BB",
         {"波特率设置成功   " + T + "\r\n"}},
        {"rate 4800",
         setBaudRate("4800"),
         plain,
         "AA00018180BB",
         {"波特率设置成功   " + T + "\r\n"}},
        {"read address",
         readAddress(),
         addressAndSerialReply("05", "1122334455667788"),
         "AA00018382BB",
         {"系统地址为 : 05   " + T + "\r\n"}},
        {"set address",
         setAddress(kDefaultAddressText),
         plain,
         "AA0002800082BB",
         {"读写器地址设置成功   " + T + "\r\n"}},
        {"read serial",
         readSerialNumber(),
         addressAndSerialReply("05", "1122334455667788"),
         "AA00018382BB",
         {"读序列号成功   " + T, "地址为：05", "序列号为：1122334455667788\r\n"}},
        {"set serial",
         setSerialNumber(kDefaultSerialText),
         plain,
         "AA000982FFFFFFFFFFFFFFFF8BBB",
         {"机器序列号设置成功   " + T + "\r\n"}},
        {"led",
         setLed(kDefaultPeriodText, kDefaultCountText),
         plain,
         "AA00038816039EBB",
         {"设置LED操作成功   " + T + "\r\n"}},
        {"led-r",
         setLedR(kDefaultPeriodText, kDefaultCountText),
         plain,
         "AA000387160391BB",
         {"设置LED-R操作成功   " + T + "\r\n"}},
        {"buzzer",
         setBuzzer(kDefaultPeriodText, kDefaultCountText),
         plain,
         "AA00038916039FBB",
         {"设置BUZ操作成功   " + T + "\r\n"}},
    };
    for (const auto& c : cases) {
        lines.clear();
        reader.written.clear();
        reader.replies = {c.reply};
        EXPECT_EQ(session.run(c.operation), Outcome::Success) << c.name;
        EXPECT_EQ(reader.written, Lines{c.frame}) << c.name;
        EXPECT_EQ(lines, c.lines) << c.name;
    }
}

TEST_F(SystemCommandsTest, FieldsGoOutAsTypedPeriodBeforeCount) {
    struct Case {
        Operation operation;
        const char* frame;
    };
    const Case cases[] = {
        {setLed("05", "0a"), "AA000388050A84BB"},
        {setBuzzer("0A", "FF"), "AA0003890AFF7FBB"},
        {setAddress("1f"), "AA0002801F9DBB"},
        // Fewer bytes than the label asks for: sent as they are, the reader judges them.
        {setSerialNumber("01 02"), "AA0003820102 82BB"},
    };
    for (const auto& c : cases) {
        reader.written.clear();
        reader.replies = {""};
        session.run(c.operation);
        std::string frame = c.frame;
        std::erase(frame, ' ');
        EXPECT_EQ(reader.written, Lines{frame}) << c.frame;
    }
}

TEST_F(SystemCommandsTest, FailuresCarryEachButtonsText) {
    struct Case {
        Operation operation;
        const char* failure;
    };
    const Case cases[] = {
        {setBaudRate("9600"), "波特率设置失败   "},
        {readAddress(), "操作失败        "},
        {setAddress("00"), "读写器地址设置失败   "},
        {readSerialNumber(), "读序列号失败   "},
        {setSerialNumber(kDefaultSerialText), "机器序列号设置失败   "},
        {setLed("16", "03"), "设置LED操作失败   "},
        {setLedR("16", "03"), "设置LED-R操作失败   "},
        {setBuzzer("16", "03"), "设置BUZ操作失败   "},
    };
    for (const auto& c : cases) {
        lines.clear();
        reader.replies = {"AA0002018182BB"};
        EXPECT_EQ(session.run(c.operation), Outcome::Failure) << c.failure;
        EXPECT_EQ(lines, (Lines{c.failure + T, "参数设置失败....\r\n"})) << c.failure;
    }
}

TEST_F(SystemCommandsTest, DamagedAndMissingRepliesReplaceTheDataLines) {
    struct Case {
        const char* name;
        Operation operation;
        const char* reply;
        Lines lines;
    };
    const Case cases[] = {
        {"read address, damaged",
         readAddress(),
         "AA000A0205FFFFFFFFFFFFFFFF0DBB",
         {"数据丢包，流水校验出错   " + T + "\r\n"}},
        {"read serial, damaged",
         readSerialNumber(),
         "AA000A0205FFFFFFFFFFFFFFFF0DBB",
         {"数据丢包，流水校验出错   " + T + "\r\n"}},
        {"read serial, none",
         readSerialNumber(),
         "",
         {"通讯错误，没有接收到数据..   " + T + "\r\n"}},
        {"led, none", setLed("16", "03"), "", {"通讯错误，没有接收到数据..   " + T + "\r\n"}},
        {"led, damaged",
         setLed("16", "03"),
         "AA00018887BB",
         {"数据丢包，流水校验出错   " + T + "\r\n"}},
    };
    for (const auto& c : cases) {
        lines.clear();
        reader.replies = {c.reply};
        session.run(c.operation);
        EXPECT_EQ(lines, c.lines) << c.name;
    }
}

TEST_F(SystemCommandsTest, SettingTheAddressLeavesTheFrameAddressAlone) {
    reader.replies = {"AA00010001BB", ""};
    session.run(setAddress("01"));
    session.run(readAddress());
    EXPECT_EQ(session.setadd, "00");
    EXPECT_EQ(reader.written, (Lines{"AA0002800183BB", "AA00018382BB"}));
}

TEST_F(SystemCommandsTest, ReadingModeOnlySends) {
    struct Case {
        const char* name;
        Operation operation;
        const char* frame;
    };
    const Case modes[] = {
        {"active", activeReading(), "AA00020F010CBB"},
        {"passive", passiveReading(), "AA00020F020FBB"},
    };
    const char* replies[] = {"AA00010001BB", "AA0002018380BB", "AA00010203BB", ""};
    for (const auto& mode : modes) {
        for (const char* reply : replies) {
            reader.written.clear();
            reader.replies = {reply};
            session.ReceivedHex.clear();
            pumps = 0;
            session.run(mode.operation);
            EXPECT_EQ(reader.written, Lines{mode.frame}) << mode.name;
            EXPECT_EQ(session.ReceivedHex, reply) << mode.name;
            EXPECT_EQ(pumps, 0) << mode.name << " " << reply;
        }
    }
    EXPECT_TRUE(lines.empty());
}

}  // namespace
}  // namespace rfid
