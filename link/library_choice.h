#pragma once
// Which reader library file the program loads.

#include <optional>
#include <string>

namespace rfid {

#ifdef _WIN32
inline constexpr const char* kDeviceLibraryFile = "librfidusb.dll";
inline constexpr const char* kSimulatorLibraryFile = "librfidsim.dll";
#else
inline constexpr const char* kDeviceLibraryFile = "librfidusb.so";
inline constexpr const char* kSimulatorLibraryFile = "librfidsim.so";
#endif
inline constexpr const char* kLibraryEnvironmentVariable = "RFID_READER_LIBRARY";

// Where `cmake --install` puts the reader libraries, relative to the programs' folder
// (../lib/rfid under most prefixes): a folder of their own, since no program links them and
// they carry no version.
extern const char* const kInstalledLibraryFolder;

// `libraryOption` (--library) wins, then `simulator` (--sim), then `environment` (the value of
// RFID_READER_LIBRARY, or null), then the device library. A default file is looked for beside
// the program, then in the installed folder, then in ../lib (where an earlier installation put
// it), and otherwise left to the system's library search. File names are UTF-8.
std::string chooseReaderLibrary(const std::optional<std::string>& libraryOption, bool simulator,
                                const char* environment, const std::string& programDirectory);

// The folder of the running executable, as UTF-8; empty when the system does not say.
std::string programDirectory();

}  // namespace rfid
