#include "settings/output_format.h"

#include <algorithm>
#include <cctype>

#include "link/log_line.h"
#include "link/reply.h"

namespace rfid {
namespace {

std::string upper(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return result;
}

// The reply holds upper-case digits, while the table keeps "0d" as it is sent.
std::string_view formatName(std::string_view code) {
    for (const FormatCode& entry : formatCodes()) {
        if (upper(entry.code) == code) {
            return entry.readName;
        }
    }
    return {};
}

std::string_view additionText(const FormatAddition& addition, std::string_view byte) {
    return byte == "00" ? addition.offText : addition.onText;
}

}  // namespace

const std::array<FormatCode, 13>& formatCodes() {
    static constexpr std::array<FormatCode, 13> codes = {{
        {"0F", "RadioButton16", "10位10进制（id后4字节转换）", "10位10进制（id后4字节转换）"},
        {"0A", "RadioButton14", "10位10进制反向输出（id后4字节转换）",
         "10位10进制反向输出（id后4字节转换）"},
        {"0C", "RadioButton6", "8位16进制", "8位16进制"},
        {"03", "RadioButton8", "8位16进制反向输出", "8位16进制反向输出"},
        {"0B", "RadioButton9", "8位10进制（id后3字节转换）", "8位10进制（id后3字节转换）"},
        {"0d", "RadioButton7", "00+8位10进制（id后3字节转换）", "00+8位10进制（id后3字节转换）"},
        {"09", "RadioButton13", "8位10进制（id后4字节转换）", "8位10进制（id后4字节转换）"},
        {"08", "RadioButton12", "5位10进制（卡上后5位）", "5位10进制（卡上后5位）"},
        {"06", "RadioButton10", "18位10进制（卡上全部数字）", "18位10进制（卡上全部数字）"},
        {"05", "RadioButton15", "13位10进制（id5字节转10进制）", "13位10进制（id5字节转换）"},
        {"07", "RadioButton5", "10位16进制（5字节16进制）", "10位16进制"},
        {"00", "RadioButton17", "2H4D + 2H4D ", "2H4D + 2H4D "},
        {"0E", "RadioButton11", "8位10进制（卡上后8位）", "8位10进制（卡上后8位）"},
    }};
    return codes;
}

const std::array<FormatAddition, 4>& formatAdditions() {
    static constexpr std::array<FormatAddition, 4> additions = {{
        {"CheckBox16", "数据前面加 ; 号  ", "前面加分号", "前面不加分号 "},
        {"CheckBox17", "数据后面加 ？ 号  ", "后面加问号", "后面不加问号 "},
        {"CheckBox18", "中间加逗号", "中间加逗号", "中间不加逗号 "},
        {"CheckBox15", "数据后面加回车", "最后面加回车", "最后面不加回车 "},
    }};
    return additions;
}

Operation writeOutputFormat(const OutputFormat& format) {
    const auto flag = [](bool on) { return on ? "01" : "00"; };
    Operation op;
    op.command = "82" + format.code + flag(format.semicolon) + flag(format.question) +
                 flag(format.comma) + flag(format.carriageReturn) + "00 00 00";
    op.waitMs = 300;
    op.successText = "输出格式设置成功   ";
    op.failureText = "输出格式设置失败   ";
    return op;
}

Operation readOutputFormat() {
    Operation op;
    op.command = "83";
    op.waitMs = 300;
    op.failureText = "读取输出格式失败   ";
    op.successLines = outputFormatReport;
    // The code as the reader keeps it and whether each addition is on (any byte but 00).
    op.fields = [](std::string_view reply) {
        const auto on = [&reply](std::size_t byte) {
            return replyData(reply, byte, byte) == "00" ? "no" : "yes";
        };
        return std::vector<ReplyField>{{"format_code", replyData(reply, 1, 1)},
                                       {"format", std::string(formatName(replyData(reply, 1, 1)))},
                                       {"semicolon", on(2)},
                                       {"question_mark", on(3)},
                                       {"comma", on(4)},
                                       {"carriage_return", on(5)}};
    };
    return op;
}

std::vector<std::string> outputFormatReport(std::string_view reply, std::string_view stamp) {
    // Reply data: the address, then the code and the four addition bytes in block order.
    const auto& additions = formatAdditions();
    const std::string semicolon = replyData(reply, 2, 2);
    const std::string question = replyData(reply, 3, 3);
    const std::string comma = replyData(reply, 4, 4);
    const std::string carriageReturn = replyData(reply, 5, 5);
    const std::string prefix = "输出格式：  ";
    // The report names the comma before the question mark, unlike the block.
    return {
        "读取输出格式成功   " + std::string(stamp),
        "输出格式为：  " + std::string(formatName(replyData(reply, 1, 1))),
        prefix + std::string(additionText(additions[0], semicolon)),
        prefix + std::string(additionText(additions[2], comma)),
        prefix + std::string(additionText(additions[1], question)),
        prefix + std::string(additionText(additions[3], carriageReturn)) + std::string(kLineEnd),
    };
}

}  // namespace rfid
