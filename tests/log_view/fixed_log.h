#pragma once
// A log of every kind of line the saved document has to carry, and the document it was saved as
// (fixed_log.rtf beside this file, as the program wrote it): reports with their Chinese texts
// and empty lines, trace frames, RTF's own characters, tabs and control characters, characters
// beyond the 16-bit range, text that is not valid UTF-8, and blanks at the ends.

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fixed_log {

inline std::vector<std::string> lines() {
    return {
        "03:04:05 PM  读取输出格式成功   ",
        "03:04:05 PM  卡号: 1000000001  AA 00 06 00 81",
        "03:04:05 PM  格式: 0F  分号: 无  问号: 无",
        "",
        "11:59:59 AM  读卡失败",
        "11:59:59 AM  错误原因：没有检测到卡片！",
        "  AA 00 02 83 81 BB",
        " AA 00 09 82 0F 00 00 00 00 00 00 00 84 BB",
        "12:00:00 AM  数据:00112233445566778899AABBCCDDEEFF",
        "\\par {\\rtf1} \\u1234? {}",
        "a\tb\t\tc\t",
        "\t",
        std::string("nul\0inside", 10),
        "bell\x07 escape\x1b delete\x7f",
        "16-bit edges \u0080\u00ff\u07ff\u0800\u7fff\u8000\ufffd\uffff",
        "beyond \U0001F600\U00010000\U0010FFFF",
        "cut \xe8\xaf at the end \xe8",
        "lone \x80 continuation, \xc0\xaf overlong, \xed\xa0\x80 surrogate, \xf4\x90\x80\x80 "
        "too large",
        "；？，。、“引号”（括号）【方括号】",
        "ＡＢＣ１２３ full width",
        "   ",
        "",
        "",
        "last line without a break",
    };
}

// The document as saved, read from the file beside this header.
inline std::string savedDocument() {
    std::ifstream file(FIXED_LOG_RTF, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace fixed_log
