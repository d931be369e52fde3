# Checks which folders each part of the code may include from (quoted includes only):
#   link/                  link/ (and sim/control.h, the simulator's fault numbers)
#   settings/, cards/      builders: link/ and their own folder; cards/card_reports.cpp lists
#                          the families' builders
#   *_page.*               pages: their own folder, ui/ and link/; never app/ or another
#                          family's folder
#   ui/                    ui/ and link/
#   sim/                   sim/ only; sim/cards/ too
# Run: cmake -DSOURCE_DIR=<checkout> -P include_rules.cmake; a broken rule fails with the list.

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
    ${SOURCE_DIR}/link/*.h ${SOURCE_DIR}/link/*.cpp
    ${SOURCE_DIR}/settings/*.h ${SOURCE_DIR}/settings/*.cpp
    ${SOURCE_DIR}/cards/*.h ${SOURCE_DIR}/cards/*.cpp
    ${SOURCE_DIR}/ui/*.h ${SOURCE_DIR}/ui/*.cpp
    ${SOURCE_DIR}/sim/*.h ${SOURCE_DIR}/sim/*.cpp)

set(broken "")
foreach(source IN LISTS sources)
    get_filename_component(folder ${source} DIRECTORY)
    get_filename_component(name ${source} NAME)
    string(REGEX MATCH "^[^/]+" top ${source})
    if(top STREQUAL "link")
        set(allowed "^link/" "^sim/control\\.h$")
    elseif(top STREQUAL "ui")
        set(allowed "^ui/" "^link/")
    elseif(top STREQUAL "sim")
        set(allowed "^sim/")
    elseif(name MATCHES "_page\\.(h|cpp)$")
        set(allowed "^${folder}/" "^ui/" "^link/")
    elseif(source STREQUAL "cards/card_reports.cpp")
        set(allowed "^cards/" "^link/")
    else()
        set(allowed "^${folder}/" "^link/")
    endif()

    file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" included "${line}")
        set(ok FALSE)
        foreach(pattern IN LISTS allowed)
            if(included MATCHES "${pattern}")
                set(ok TRUE)
            endif()
        endforeach()
        if(NOT ok)
            string(APPEND broken "\n  ${source} includes ${included}")
        endif()
    endforeach()
endforeach()

if(broken)
    message(FATAL_ERROR "includes that cross the layers:${broken}")
endif()
