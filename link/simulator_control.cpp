#include "link/simulator_control.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "link/utf8_path.h"

namespace rfid {
namespace {

template <typename Function>
Function find(const std::function<void*(const char*)>& lookup, const char* name) {
    return reinterpret_cast<Function>(lookup(name));
}

}  // namespace

SimulatorControl::SimulatorControl(const std::function<void*(const char*)>& lookup)
    : reset_(find<void (*)()>(lookup, "rfidsim_reset")),
      loadField_(find<int (*)(const char*)>(lookup, "rfidsim_load_field")),
      lastError_(find<const char* (*)()>(lookup, "rfidsim_last_error")),
      injectFault_(find<int (*)(int, int, int)>(lookup, "rfidsim_inject_fault")),
      setLatencyMs_(find<void (*)(int)>(lookup, "rfidsim_set_latency_ms")) {}

bool SimulatorControl::available() const {
    return reset_ != nullptr && loadField_ != nullptr && lastError_ != nullptr &&
           injectFault_ != nullptr && setLatencyMs_ != nullptr;
}

std::string SimulatorControl::loadField(const std::string& json) const {
    if (!available()) {
        return "the reader library is not the simulated reader: it cannot load a field";
    }
    if (loadField_(json.c_str()) == 0) {
        return {};
    }
    const std::string error = lastError_();
    return error.empty() ? "the simulated reader refused the field description" : error;
}

std::string SimulatorControl::loadFieldFile(const std::string& path) const {
    std::error_code ignored;
    const std::filesystem::path filePath = pathFromUtf8(path);
    if (std::filesystem::is_directory(filePath, ignored)) {
        return "cannot read field file " + path + ": it is a folder";
    }
    std::ifstream file(filePath, std::ios::binary);
    if (!file) {
        return "cannot read field file " + path + ": " + std::strerror(errno);
    }
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad()) {
        return "cannot read field file " + path;
    }
    const std::string error = loadField(text.str());
    return error.empty() ? error : "field file " + path + ": " + error;
}

void SimulatorControl::reset() const {
    if (reset_ != nullptr) {
        reset_();
    }
}

bool SimulatorControl::injectFault(SimFault fault, int code, int times) const {
    return injectFault_ != nullptr && injectFault_(static_cast<int>(fault), code, times) == 0;
}

void SimulatorControl::setLatencyMs(int ms) const {
    if (setLatencyMs_ != nullptr) {
        setLatencyMs_(ms);
    }
}

}  // namespace rfid
