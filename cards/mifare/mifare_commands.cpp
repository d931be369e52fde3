#include "cards/mifare/mifare_commands.h"

#include <cstdint>

#include "link/hex_text.h"
#include "link/log_line.h"
#include "link/reply.h"

namespace rfid::mifare {
namespace {

constexpr std::string_view kSucceeded = "操作成功   ";
// Every block and value command reports its failure with the read's text.
constexpr std::string_view kCardFailed = "读卡失败   ";

ReplyField cardNumberField(std::string_view reply) {
    return {"card_number", replyData(reply, 0, 3)};
}

std::string valueCommand(std::string_view command, const ValueChange& change) {
    return std::string(command) + modeByte(change.access) + change.sector + change.key +
           change.value;
}

std::string cardNumberLine(std::string_view label, std::string_view reply) {
    return std::string(label) + replyData(reply, 0, 3);
}

}  // namespace

std::vector<ReplyField> cardNumberFields(std::string_view reply) {
    return {cardNumberField(reply)};
}

std::vector<ReplyField> readBlocksFields(std::string_view reply) {
    return {cardNumberField(reply), {"data", replyDataToCheck(reply, 4)}};
}

// The value as the card keeps it, least significant byte first, and as a signed number.
std::vector<ReplyField> valueChangeFields(std::string_view reply) {
    const std::string bytes = replyData(reply, 4, 7);
    std::vector<ReplyField> fields = {cardNumberField(reply), {"value_bytes", bytes}};
    if (bytes.size() == 8 && keepHexDigits(bytes) == bytes) {
        const std::vector<std::uint8_t> b = hexToBytes(bytes);
        const std::uint32_t value = b[0] | b[1] << 8 | b[2] << 16 | std::uint32_t{b[3]} << 24;
        fields.push_back({"value", std::to_string(static_cast<std::int32_t>(value))});
    }
    return fields;
}

// Besides the four bytes the report shows, the whole UID that follows the count byte: a 7-byte
// UID is there in full.
std::vector<ReplyField> cardNumberReadFields(std::string_view reply) {
    std::vector<ReplyField> fields = {{"card_number", replyData(reply, 1, 4)},
                                      {"uid", replyDataToCheck(reply, 1)}};
    const std::string count = replyData(reply, 0, 0);
    if (count == "00" || count == "01") {
        fields.push_back({"cards", count == "00" ? "one" : "several"});
    }
    return fields;
}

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
                         kCardFailed, readBlocksReport, readBlocksFields);
}

Operation writeBlocks(const BlockWrite& write) {
    return cardOperation(
        "21" + modeByte(write.access) + write.count + write.start + write.key + write.data, 500,
        kCardFailed, writeBlocksReport, cardNumberFields);
}

Operation initialiseValue(const ValueChange& change) {
    return cardOperation(valueCommand("22", change), 500, kCardFailed, initialiseValueReport,
                         cardNumberFields);
}

Operation decrementValue(const ValueChange& change) {
    return cardOperation(valueCommand("23", change), 500, kCardFailed, valueChangeReport,
                         valueChangeFields);
}

Operation incrementValue(const ValueChange& change) {
    return cardOperation(valueCommand("24", change), 500, kCardFailed, valueChangeReport,
                         valueChangeFields);
}

Operation readCardNumber(const CardNumberRead& read) {
    return cardOperation(std::string("25") + (read.all ? "52" : "26") + (read.halt ? "01" : "00"),
                         300, "读卡号操作失败   ", cardNumberReport, cardNumberReadFields);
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
