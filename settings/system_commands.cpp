#include "settings/system_commands.h"

#include <string>

#include "link/log_line.h"
#include "link/reply.h"

namespace rfid {
namespace {

// `success` is empty where the report's own lines say it.
Operation systemCommand(std::string command, std::string_view success, std::string_view failure) {
    Operation op;
    op.command = std::move(command);
    op.waitMs = 300;
    op.successText = success;
    op.failureText = failure;
    return op;
}

Operation sendOnly(std::string_view command) {
    Operation op;
    op.command = command;
    op.waitMs = 0;
    op.reported = false;
    return op;
}

std::string periodAndCount(std::string_view command, std::string_view period,
                           std::string_view count) {
    return std::string(command) + std::string(period) + std::string(count);
}

}  // namespace

std::optional<std::string> baudRateCode(std::string_view rateText) {
    for (std::size_t i = 0; i < kBaudRateTexts.size(); ++i) {
        if (kBaudRateTexts[i] == rateText) {
            return "0" + std::to_string(i);
        }
    }
    return std::nullopt;
}

Operation setBaudRate(std::string_view rateText) {
    return systemCommand("81" + baudRateCode(rateText).value_or(""), "波特率设置成功   ",
                         "波特率设置失败   ");
}

Operation readAddress() {
    Operation op = systemCommand("83", {}, "操作失败        ");
    op.successLines = readAddressReport;
    op.fields = [](std::string_view reply) {
        return std::vector<ReplyField>{{"address", replyData(reply, 0, 0)}};
    };
    return op;
}

std::vector<std::string> readAddressReport(std::string_view reply, std::string_view stamp) {
    return {"系统地址为 : " + replyData(reply, 0, 0) + "   " + std::string(stamp) +
            std::string(kLineEnd)};
}

Operation setAddress(std::string_view newAddress) {
    return systemCommand("80" + std::string(newAddress), "读写器地址设置成功   ",
                         "读写器地址设置失败   ");
}

Operation readSerialNumber() {
    Operation op = systemCommand("83", {}, "读序列号失败   ");
    op.successLines = serialNumberReport;
    op.fields = [](std::string_view reply) {
        return std::vector<ReplyField>{{"address", replyData(reply, 0, 0)},
                                       {"serial_number", replyData(reply, 1, 8)}};
    };
    return op;
}

std::vector<std::string> serialNumberReport(std::string_view reply, std::string_view stamp) {
    return {
        "读序列号成功   " + std::string(stamp),
        "地址为：" + replyData(reply, 0, 0),
        "序列号为：" + replyData(reply, 1, 8) + std::string(kLineEnd),
    };
}

Operation setSerialNumber(std::string_view serial) {
    return systemCommand("82" + std::string(serial), "机器序列号设置成功   ",
                         "机器序列号设置失败   ");
}

Operation setLed(std::string_view period, std::string_view count) {
    return systemCommand(periodAndCount("88", period, count), "设置LED操作成功   ",
                         "设置LED操作失败   ");
}

Operation setLedR(std::string_view period, std::string_view count) {
    return systemCommand(periodAndCount("87", period, count), "设置LED-R操作成功   ",
                         "设置LED-R操作失败   ");
}

Operation setBuzzer(std::string_view period, std::string_view count) {
    return systemCommand(periodAndCount("89", period, count), "设置BUZ操作成功   ",
                         "设置BUZ操作失败   ");
}

Operation activeReading() {
    return sendOnly("0f01");
}

Operation passiveReading() {
    return sendOnly("0f02");
}

}  // namespace rfid
