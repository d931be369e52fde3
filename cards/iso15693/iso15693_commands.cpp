#include "cards/iso15693/iso15693_commands.h"

#include "link/hex_text.h"
#include "link/log_line.h"
#include "link/reply.h"

namespace rfid::iso15693 {
namespace {

constexpr int kWaitMs = 500;
constexpr int kInventoryWaitMs = 1000;
// A line whose text is a single carriage return: an empty line in the log.
constexpr std::string_view kSeparator = "\r";
constexpr std::string_view kSucceeded = "操作成功   ";

std::vector<std::string> successThenSeparator(std::string_view text, std::string_view stamp) {
    return {std::string(text) + std::string(stamp), std::string(kSeparator)};
}

bool allHexDigits(std::string_view text) {
    return keepHexDigits(text).size() == text.size();
}

std::vector<ReplyField> flagsAndData(std::string_view reply, const char* data) {
    return {{"flags", chars(reply, 9, 10)}, {data, replyDataToCheck(reply, 1)}};
}

}  // namespace

std::vector<ReplyField> inventoryFields(std::string_view reply) {
    std::vector<std::string> uids;
    for (std::size_t k = 0; const std::string& uid : inventoryUids(reply)) {
        // As the report: the records up to the first that is not hex text.
        if (!allHexDigits(chars(reply, 15 + 20 * k, 30 + 20 * k))) {
            break;
        }
        uids.push_back(keepHexDigits(uid));
        ++k;
    }
    return {{"card_count", chars(reply, 9, 10)}, {"uids", std::move(uids)}};
}

std::vector<ReplyField> readBlocksFields(std::string_view reply) {
    return flagsAndData(reply, "data");
}

std::vector<ReplyField> securityStatusFields(std::string_view reply) {
    return flagsAndData(reply, "security_status");
}

std::vector<ReplyField> systemInformationFields(std::string_view reply) {
    return {
        {"flags", chars(reply, 9, 10)}, {"info_flags", chars(reply, 11, 12)},
        {"uid", chars(reply, 13, 28)},  {"dsfid", chars(reply, 29, 30)},
        {"afi", chars(reply, 31, 32)},  {"other_fields", replyDataToCheck(reply, 12)},
    };
}

Operation inventory() {
    return cardOperation("10060000", kInventoryWaitMs, "操作失败   ", inventoryReport,
                         inventoryFields);
}

Operation inventoryUidList() {
    Operation op = inventory();
    op.successLines = [](std::string_view reply, std::string_view) {
        std::vector<std::string> lines;
        for (const std::string& uid : inventoryUids(reply)) {
            lines.push_back(keepHexDigits(uid));
        }
        return lines;
    };
    return op;
}

Operation readBlocks(const BlockRead& read) {
    return cardOperation(commandText("11", read.mode, {read.start, read.count}, read.uid), kWaitMs,
                         "读卡失败   ", readBlocksReport, readBlocksFields);
}

Operation readBlocksWithSecurity(int start, int count, std::string_view uid) {
    return cardOperation("1162" + hexByte(static_cast<std::uint8_t>(start)) +
                             hexByte(static_cast<std::uint8_t>(count)) + std::string(uid),
                         kWaitMs, "读卡失败   ", readBlocksReport);
}

Operation writeBlocks(const BlockWrite& write) {
    return cardOperation(commandText("12", write.mode, {write.start, write.count}, write.uid,
                                     UidPlace::IfAddressed, write.data),
                         kWaitMs, "写卡失败   ", writeBlocksReport);
}

Operation lockBlock(const BlockLock& lock) {
    return cardOperation(commandText("13", lock.mode, {lock.block}, {}, UidPlace::Never), kWaitMs,
                         "锁操作失败   ", lockBlockReport);
}

Operation selectCard(const CardSelect& select) {
    return cardOperation(commandText("15", select.mode, {}, select.uid, UidPlace::Always), kWaitMs,
                         "选择卡操作失败   ", selectCardReport);
}

Operation writeAfi(const ByteWrite& write) {
    return cardOperation(commandText("17", write.mode, {write.value}, write.uid), kWaitMs,
                         "写AFI操作失败   ", writeAfiReport);
}

Operation lockAfi(const Addressed& lock) {
    return cardOperation(commandText("18", lock.mode, {}, lock.uid), kWaitMs, "锁定AFI操作失败   ",
                         lockAfiReport);
}

Operation writeDsfid(const ByteWrite& write) {
    return cardOperation(commandText("19", write.mode, {write.value}, write.uid), kWaitMs,
                         "写DSFID操作失败   ", writeDsfidReport);
}

Operation lockDsfid(const Addressed& lock) {
    return cardOperation(commandText("1A", lock.mode, {}, lock.uid), kWaitMs,
                         "锁定DSFID操作失败   ", lockDsfidReport);
}

Operation systemInformation(const Addressed& info) {
    return cardOperation(commandText("1B", info.mode, {}, info.uid), kWaitMs, "操作失败   ",
                         systemInformationReport, systemInformationFields);
}

Operation securityStatus(const SecurityRead& read) {
    return cardOperation(commandText("1C", read.mode, {read.start, read.count}, read.uid), kWaitMs,
                         "读卡块安全位失败   ", securityStatusReport, securityStatusFields);
}

std::vector<std::string> inventoryUids(std::string_view reply) {
    std::vector<std::string> uids;
    if (reply.size() < 14) {
        return uids;
    }
    const std::size_t records = (reply.size() - 14) / 20;
    for (std::size_t k = 0; k < records; ++k) {
        const std::size_t first = 20 * k + 15;
        uids.push_back(cdate(chars(reply, first, first + 15)));
    }
    return uids;
}

std::vector<std::string> inventoryReport(std::string_view reply, std::string_view stamp) {
    std::vector<std::string> lines = {
        std::string(kSucceeded) + std::string(stamp),
        "域内的卡片数量为：" + chars(reply, 9, 10),
        "域内的卡片数据为：" + replyDataToCheck(reply, 1),
    };
    int number = 0;
    for (const std::string& uid : inventoryUids(reply)) {
        // A reply that is not hex text has no card number to show; say so and stop.
        if (!allHexDigits(chars(reply, 15 + 20 * static_cast<std::size_t>(number),
                                30 + 20 * static_cast<std::size_t>(number)))) {
            lines.push_back("卡号长度非法，无法算出准确的卡号！..");
            break;
        }
        ++number;
        lines.push_back("第" + std::to_string(number) + "张卡卡号为：" + uid);
    }
    lines.emplace_back(kSeparator);
    return lines;
}

std::vector<std::string> readBlocksReport(std::string_view reply, std::string_view stamp) {
    return {
        std::string(kSucceeded) + std::string(stamp),
        "标志位为：" + chars(reply, 9, 10),
        "读卡返回数据为：" + replyDataToCheck(reply, 1) + std::string(kLineEnd),
    };
}

std::vector<std::string> writeBlocksReport(std::string_view, std::string_view stamp) {
    return successThenSeparator("写卡操作成功   ", stamp);
}

std::vector<std::string> lockBlockReport(std::string_view, std::string_view stamp) {
    return successThenSeparator("锁操作成功   ", stamp);
}

std::vector<std::string> selectCardReport(std::string_view, std::string_view stamp) {
    return successThenSeparator("选择卡操作成功   ", stamp);
}

std::vector<std::string> writeAfiReport(std::string_view, std::string_view stamp) {
    return successThenSeparator("写AFI操作成功   ", stamp);
}

std::vector<std::string> lockAfiReport(std::string_view, std::string_view stamp) {
    return successThenSeparator("锁定AFI操作成功   ", stamp);
}

std::vector<std::string> writeDsfidReport(std::string_view, std::string_view stamp) {
    return successThenSeparator("写DSFID操作成功   ", stamp);
}

std::vector<std::string> lockDsfidReport(std::string_view, std::string_view stamp) {
    return successThenSeparator("锁定DSFID操作成功   ", stamp);
}

std::vector<std::string> systemInformationReport(std::string_view reply, std::string_view stamp) {
    return {
        std::string(kSucceeded) + std::string(stamp),
        "  Flags值为： " + chars(reply, 9, 10),
        "  INFO Flags值为： " + chars(reply, 11, 12),
        "  卡UID值为： " + chars(reply, 13, 28),
        "  DSFID值为： " + chars(reply, 29, 30),
        "  AFI值为： " + chars(reply, 31, 32),
        "  Other fields值为： " + replyDataToCheck(reply, 12) + std::string(kLineEnd),
    };
}

std::vector<std::string> securityStatusReport(std::string_view reply, std::string_view stamp) {
    return {
        std::string(kSucceeded) + std::string(stamp),
        "标志位为：" + chars(reply, 9, 10),
        "块安全位状态为：" + replyDataToCheck(reply, 1) + std::string(kLineEnd),
    };
}

}  // namespace rfid::iso15693
