#pragma once
// Which reader library file the program loads.

#include <optional>
#include <string>

namespace rfid {

inline constexpr const char* kDeviceLibraryFile = "librfidusb.so";
inline constexpr const char* kSimulatorLibraryFile = "librfidsim.so";
inline constexpr const char* kLibraryEnvironmentVariable = "RFID_READER_LIBRARY";

// `libraryOption` (--library) wins, then `simulator` (--sim), then `environment` (the value of
// RFID_READER_LIBRARY, or null), then the device library. A default file is looked for beside
// the program, then in ../lib, and otherwise left to the system's library search.
std::string chooseReaderLibrary(const std::optional<std::string>& libraryOption, bool simulator,
                                const char* environment, const std::string& programDirectory);

// The folder of the running executable.
std::string programDirectory();

}  // namespace rfid
