#include "cards/ultralight/ultralight_commands.h"

#include "link/log_line.h"
#include "link/reply.h"

namespace rfid::ultralight {
namespace {

constexpr int kPages = 16;

std::string twoDigits(int number) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    return {kDigits[(number / 16) % 16], kDigits[number % 16]};
}

}  // namespace

std::vector<ReplyField> cardNumberFields(std::string_view reply) {
    return {{"card_number", replyData(reply, 0, 6)}};
}

std::vector<ReplyField> readPagesFields(std::string_view reply) {
    return {{"data", replyData(reply, 0, 15)}, {"card_number", replyData(reply, 16, 22)}};
}

std::vector<std::string> pageEntries() {
    std::vector<std::string> entries;
    for (int page = 0; page < kPages; ++page) {
        entries.push_back({static_cast<char>('0' + page / 10), static_cast<char>('0' + page % 10)});
    }
    return entries;
}

std::string modeByte(bool all) {
    return all ? "01" : "00";
}

std::string pageByte(std::string_view decimal) {
    int page = 0;
    for (const char c : decimal) {
        if (c >= '0' && c <= '9') {
            page = (page * 10 + (c - '0')) % 256;
        }
    }
    return twoDigits(page);
}

Operation readSerialNumber(bool all) {
    return cardOperation("E3" + modeByte(all), 300, "读卡ID号操作失败   ", serialNumberReport,
                         cardNumberFields);
}

Operation readPages(const PageRead& read) {
    return cardOperation("E0" + modeByte(read.all) + pageByte(read.page), 800, "读卡失败   ",
                         readPagesReport, readPagesFields);
}

Operation writePage(const PageWrite& write) {
    return cardOperation("E1" + modeByte(write.all) + "01" + pageByte(write.page) + write.data, 500,
                         "写卡操作失败   ", writePageReport, cardNumberFields);
}

std::vector<std::string> serialNumberReport(std::string_view reply, std::string_view stamp) {
    return {
        "读卡号 操作成功   " + std::string(stamp),
        "卡号为:" + replyData(reply, 0, 6) + std::string(kLineEnd),
    };
}

std::vector<std::string> readPagesReport(std::string_view reply, std::string_view stamp) {
    return {
        "读卡 操作成功   " + std::string(stamp),
        "读卡返回数据为: " + replyData(reply, 0, 15),
        "卡ID号为:" + replyData(reply, 16, 22) + std::string(kLineEnd),
    };
}

std::vector<std::string> writePageReport(std::string_view reply, std::string_view stamp) {
    return {
        "写卡操作成功   " + std::string(stamp),
        "卡号为:" + replyData(reply, 0, 6) + std::string(kLineEnd),
    };
}

}  // namespace rfid::ultralight
