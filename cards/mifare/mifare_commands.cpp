#include "cards/mifare/mifare_commands.h"

#include "link/log_line.h"
#include "link/reply.h"

namespace rfid::mifare {
namespace {

constexpr std::string_view kSucceeded = "操作成功   ";
// Every block and value command reports its failure with the read's text.
constexpr std::string_view kCardFailed = "读卡失败   ";

// Every card command reports a success through its lines alone.
Operation cardOperation(std::string command, int waitMs, std::string_view failure,
                        SuccessLines lines) {
    Operation op;
    op.command = std::move(command);
    op.waitMs = waitMs;
    op.failureText = failure;
    op.successLines = std::move(lines);
    return op;
}

std::string valueCommand(std::string_view command, const ValueChange& change) {
    return std::string(command) + modeByte(change.access) + change.sector + change.key +
           change.value;
}

std::string cardNumberLine(std::string_view label, std::string_view reply) {
    return std::string(label) + replyData(reply, 0, 3);
}

}  // namespace

std::vector<std::string> startBlockEntries() {
    std::vector<std::string> entries;
    constexpr char kDigits[] = "0123456789abcdef";
    for (int block = 0; block < 0x40; ++block) {
        entries.push_back({kDigits[block / 16], kDigits[block % 16]});
    }
    return entries;
}

std::string modeByte(const CardAccess& access) {
    return {'0', static_cast<char>('0' + (access.all ? 1 : 0) + (access.keyB ? 2 : 0))};
}

Operation readBlocks(const BlockRead& read) {
    return cardOperation("20" + modeByte(read.access) + read.count + read.start + read.key, 500,
                         kCardFailed, readBlocksReport);
}

Operation writeBlocks(const BlockWrite& write) {
    return cardOperation(
        "21" + modeByte(write.access) + write.count + write.start + write.key + write.data, 500,
        kCardFailed, writeBlocksReport);
}

Operation initialiseValue(const ValueChange& change) {
    return cardOperation(valueCommand("22", change), 500, kCardFailed, initialiseValueReport);
}

Operation decrementValue(const ValueChange& change) {
    return cardOperation(valueCommand("23", change), 500, kCardFailed, valueChangeReport);
}

Operation incrementValue(const ValueChange& change) {
    return cardOperation(valueCommand("24", change), 500, kCardFailed, valueChangeReport);
}

Operation readCardNumber(const CardNumberRead& read) {
    return cardOperation(std::string("25") + (read.all ? "52" : "26") + (read.halt ? "01" : "00"),
                         300, "读卡号操作失败   ", cardNumberReport);
}

std::vector<std::string> readBlocksReport(std::string_view reply, std::string_view stamp) {
    return {
        std::string(kSucceeded) + std::string(stamp),
        cardNumberLine("卡号为:", reply),
        "卡的数据为:" + replyDataToCheck(reply, 4) + std::string(kLineEnd),
    };
}

std::vector<std::string> writeBlocksReport(std::string_view reply, std::string_view stamp) {
    // The write's report ends without a line break: the next report follows without a gap.
    return {
        std::string(kSucceeded) + std::string(stamp),
        cardNumberLine("卡号为:", reply),
    };
}

std::vector<std::string> initialiseValueReport(std::string_view reply, std::string_view stamp) {
    return {
        std::string(kSucceeded) + std::string(stamp),
        cardNumberLine("返回卡ID号为:", reply) + std::string(kLineEnd),
    };
}

std::vector<std::string> valueChangeReport(std::string_view reply, std::string_view stamp) {
    return {
        std::string(kSucceeded) + std::string(stamp),
        cardNumberLine("返回卡ID号为:", reply),
        "剩余值为为: " + replyData(reply, 4, 7) + std::string(kLineEnd),
    };
}

std::vector<std::string> cardNumberReport(std::string_view reply, std::string_view stamp) {
    std::vector<std::string> lines = {
        std::string(kSucceeded) + std::string(stamp) + std::string(kLineEnd),
        "返回卡号为:" + replyData(reply, 1, 4),
    };
    const std::string count = replyData(reply, 0, 0);
    if (count == "00") {
        lines.push_back("检测到的卡的数量为一张卡.." + std::string(kLineEnd));
    } else if (count == "01") {
        lines.push_back("检测到的卡的数量为多张卡.." + std::string(kLineEnd));
    }
    return lines;
}

}  // namespace rfid::mifare
