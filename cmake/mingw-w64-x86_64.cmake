# Cross build for 64-bit Windows with Debian's MinGW-w64 compiler (package
# g++-mingw-w64-x86-64-posix): the posix thread model gives std::thread and std::mutex.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(RFID_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_CXX_COMPILER ${RFID_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${RFID_MINGW_TRIPLE}-windres)

# Headers and libraries come from the MinGW tree only; the build machine's programs still run.
set(CMAKE_FIND_ROOT_PATH /usr/${RFID_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C++ runtime, libgcc and winpthreads linked in: the programs and libraries then need only
# the system's own DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
set(CMAKE_SHARED_LINKER_FLAGS_INIT -static)
set(CMAKE_MODULE_LINKER_FLAGS_INIT -static)

# Tests run the Windows programs under wine (Debian's wine64 puts it outside PATH).
find_program(RFID_WINE64 wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(RFID_WINE64)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${RFID_WINE64})
endif()
