#include "cards/typeb/send_data.h"

#include <array>
#include <cstdio>
#include <utility>

#include "link/hex_text.h"
#include "link/log_line.h"
#include "link/reply.h"

namespace rfid::typeb {
namespace {

// This command's own texts: no row for 10, and 80 and 8F read differently from the common table.
constexpr std::array<std::pair<std::string_view, std::string_view>, 19> kErrorTexts = {{
    {"80", "参数设置成功....."},
    {"81", "参数设置失败...."},
    {"82", "通讯超时 ...."},
    {"83", "卡不存在...."},
    {"84", "接收卡数据出错...."},
    {"85", "输入参数或者输入命令格式错误...."},
    {"87", "未知的错误...."},
    {"89", "The parameter of the command or the Format of the command Erro..."},
    {"8A", "在块初始化中出现错误..."},
    {"8B", "在防冲突过程中得到错误的序列号...."},
    {"8C", "密码认证没通过...."},
    {"8F", "Reader received unknown command...."},
    {"90", "卡不支持这个命令...."},
    {"91", "命令格式有错误...."},
    {"92", "在命令的FLAG参数中，不支持OPTION 模式...."},
    {"93", "要操作的BLOCK不存在...."},
    {"94", "要操作的对象已经别锁定，不能进行修改...."},
    {"95", "锁定操作不成功...."},
    {"96", "写操作不成功...."},
}};

// At least two upper-case digits. A count above FF keeps all its digits rather than wrapping,
// so that the frame builder sees the whole command's size and refuses it.
std::string countDigits(std::size_t count) {
    char digits[24];
    std::snprintf(digits, sizeof digits, "%02zX", count);
    return digits;
}

}  // namespace

Operation sendData(std::string_view data) {
    Operation op;
    op.command = "0D" + countDigits(keepHexDigits(data).size() / 2) + std::string(data);
    op.waitMs = 600;
    op.wholeReport = sendDataReport;
    op.fields = sendDataFields;
    return op;
}

std::vector<std::string> sendDataReport(std::string_view reply, std::string_view stamp) {
    if (chars(reply, 7, 8) == "00") {
        return {
            "操作成功   " + std::string(stamp),
            "操作后的数据串为：" + sendDataAnswer(reply) + std::string(kLineEnd),
        };
    }
    std::vector<std::string> lines = {"操作失败   " + std::string(stamp)};
    if (reply.empty()) {
        lines.push_back("无数据接收.." + std::string(kLineEnd));
        return lines;
    }
    // A code without a text adds nothing more.
    if (std::string text = sendDataErrorText(chars(reply, 9, 10)); !text.empty()) {
        lines.push_back(std::move(text));
    }
    return lines;
}

std::vector<ReplyField> sendDataFields(std::string_view reply) {
    return {{"answer", sendDataAnswer(reply)}};
}

std::string sendDataErrorText(std::string_view code) {
    for (const auto& [key, text] : kErrorTexts) {
        if (key == code) {
            return std::string(text) + std::string(kLineEnd);
        }
    }
    return {};
}

std::string sendDataAnswer(std::string_view reply) {
    return replyDataToCheck(reply, 0);
}

}  // namespace rfid::typeb
