#pragma once
// Which reader library the window was started with, as the status bar names it.

#include <optional>
#include <string>

struct ReaderChoice {
    enum class Kind {
        Simulator,  // --sim: the simulated reader
        Device,     // the device library, the default
        Named,      // --library PATH or RFID_READER_LIBRARY
    };
    Kind kind = Kind::Device;
    // The file loaded, UTF-8 as given to the loader.
    std::string path;
    // The simulator's field file (--sim=FILE); none: its default field.
    std::optional<std::string> fieldFile;
};
