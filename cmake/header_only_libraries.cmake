# CLI11 and nlohmann-json for a cross build, as the targets their packages would give.
# Debian's package configurations for both add -isystem /usr/include, which puts the build
# machine's C library headers ahead of the target's. So only the two header folders are taken,
# through a folder of links in the build tree.
set(RFID_HEADER_ONLY_ROOT /usr/include CACHE PATH
    "Folder holding the header folders CLI/ and nlohmann/ for a cross build")

set(header_links ${CMAKE_BINARY_DIR}/header_only)
file(MAKE_DIRECTORY ${header_links})
foreach(folder CLI nlohmann)
    if(NOT EXISTS ${RFID_HEADER_ONLY_ROOT}/${folder})
        message(FATAL_ERROR "${RFID_HEADER_ONLY_ROOT}/${folder} is missing: install libcli11-dev "
                            "and nlohmann-json3-dev, or set RFID_HEADER_ONLY_ROOT")
    endif()
    file(CREATE_LINK ${RFID_HEADER_ONLY_ROOT}/${folder} ${header_links}/${folder} SYMBOLIC)
endforeach()

foreach(target CLI11::CLI11 nlohmann_json::nlohmann_json)
    add_library(${target} INTERFACE IMPORTED)
    set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${header_links})
endforeach()
