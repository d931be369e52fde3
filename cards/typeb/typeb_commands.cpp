#include "cards/typeb/typeb_commands.h"

#include "link/log_line.h"
#include "link/reply.h"

namespace rfid::typeb {
namespace {

constexpr std::string_view kSucceeded = "操作成功   ";
constexpr std::string_view kFailed = "操作失败   ";
constexpr std::string_view kNumberFailed = "读卡号操作失败   ";

// The identity number: eight bytes at most, never the check byte and end marker of a reply cut
// short.
std::string identityNumberText(std::string_view reply) {
    constexpr std::size_t kNumberDigits = 16;
    return replyDataToCheck(reply, 1).substr(0, kNumberDigits);
}

}  // namespace

std::vector<ReplyField> cardRequestFields(std::string_view reply) {
    return {{"answer_length", replyData(reply, 0, 0)}, {"answer", replyDataToCheck(reply, 1)}};
}

std::vector<ReplyField> resetFields(std::string_view reply) {
    return {{"serial_number", resetSerial(reply)}};
}

std::vector<ReplyField> identityCardFields(std::string_view reply) {
    return {{"card_number", identityNumberText(reply)}};
}

Operation cardRequest() {
    return cardOperation("09", 500, kFailed, cardRequestReport, cardRequestFields);
}

Operation attrib(std::string_view pupi) {
    Operation op = cardOperation("0B" + std::string(pupi), 500, kFailed, {});
    // The one success line: the text, the stamp and a line break.
    op.successText = "操作成功、复位成功   ";
    return op;
}

Operation resetCard() {
    return cardOperation("0C", 500, kFailed, resetReport, resetFields);
}

Operation identityNumber() {
    return cardOperation("26", 1000, kNumberFailed, identityCardReport, identityCardFields);
}

Operation fileIdentifier() {
    return cardOperation("27", 1000, kNumberFailed, identityCardReport, identityCardFields);
}

std::vector<std::string> cardRequestReport(std::string_view reply, std::string_view stamp) {
    return {
        std::string(kSucceeded) + std::string(stamp) + std::string(kLineEnd),
        "卡片复位数据的长度为:" + replyData(reply, 0, 0),
        "返回操作后的数据为:" + replyDataToCheck(reply, 1) + std::string(kLineEnd),
    };
}

std::vector<std::string> resetReport(std::string_view reply, std::string_view stamp) {
    return {
        std::string(kSucceeded) + std::string(stamp) + std::string(kLineEnd),
        "卡的序列号为：" + resetSerial(reply) + std::string(kLineEnd),
    };
}

std::vector<std::string> identityCardReport(std::string_view reply, std::string_view stamp) {
    return {
        std::string(kSucceeded) + std::string(stamp),
        "返回卡号为:" + identityNumberText(reply) + std::string(kLineEnd),
    };
}

std::string resetSerial(std::string_view reply) {
    return replyData(reply, 0, 3);
}

}  // namespace rfid::typeb
