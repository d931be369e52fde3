// rfidctl on Windows: the arguments arrive as UTF-16 and go on as UTF-8, and the standard
// streams carry the same bytes as on Linux.

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "cli/rfidctl.h"
#include "link/wide_text.h"

namespace {

// Log lines are UTF-8; a console shows them as such only in that code page. The console's own
// code page is given back at the end, as the shell it belongs to expects it.
class Utf8Console {
public:
    Utf8Console() : previous_(GetConsoleOutputCP()) {
        if (previous_ != 0) {
            SetConsoleOutputCP(CP_UTF8);
        }
    }
    ~Utf8Console() {
        if (previous_ != 0) {
            SetConsoleOutputCP(previous_);
        }
    }
    Utf8Console(const Utf8Console&) = delete;
    Utf8Console& operator=(const Utf8Console&) = delete;

private:
    UINT previous_;
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
    // In text mode the C runtime writes every LF as CR LF, and on input drops the CR of CR LF
    // and stops at a Ctrl+Z byte.
    for (FILE* stream : {stdin, stdout, stderr}) {
        _setmode(_fileno(stream), _O_BINARY);
    }
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.push_back(rfid::utf8FromWide(argv[i]));
    }
    std::vector<const char*> pointers;
    for (const std::string& argument : arguments) {
        pointers.push_back(argument.c_str());
    }
    pointers.push_back(nullptr);
    const Utf8Console console;
    return rfid::cli::rfidctl(argc, pointers.data());
}
