#include "link/environment_variable.h"

#include <cstdlib>

#ifdef _WIN32
#include "link/wide_text.h"
#endif

namespace rfid {

#ifdef _WIN32

std::optional<std::string> environmentVariable(const char* name) {
    const wchar_t* value = ::_wgetenv(wideFromUtf8(name).c_str());
    return value != nullptr ? std::optional<std::string>(utf8FromWide(value)) : std::nullopt;
}

#else

std::optional<std::string> environmentVariable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

#endif

}  // namespace rfid
