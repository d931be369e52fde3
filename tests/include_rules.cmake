# Checks which folders each part of the code may include from (quoted includes only):
#   link/                  link/ (and sim/control.h, the simulator's fault numbers)
#   settings/              builders: link/ and their own folder
#   cards/common/          link/ and cards/common/
#   cards/<family>/        builders and card procedures: link/, cards/common/ and their own folder
#   cards/ (its root)      link/ and cards/common/; the lists over the families, every family's
#                          folder: cards/card_reports.cpp (their reports), card_detection.cpp,
#                          card_reading.cpp and card_annotations.cpp (the workbench's)
#   *_page.*               pages: their own folder, ui/, link/, and cards/common/ for a card
#                          page; never app/ or another family's folder
#   ui/                    ui/ and link/
#   sim/                   sim/ only; sim/cards/ and each standard's folder too
#   cli/ (its root)        cli/, link/, settings/, cards/common/, the headers of the cards/
#                          root's lists over the families, serial/, usbhid/
#   cli/<family>/          cli/ (its root), its own folder, link/, cards/common/, cards/<family>/
#                          (never app/, ui/, sim/, a page, or another family's folder)
# Run: cmake -DSOURCE_DIR=<checkout> -P include_rules.cmake; a broken rule fails with the list.

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
    ${SOURCE_DIR}/link/*.h ${SOURCE_DIR}/link/*.cpp
    ${SOURCE_DIR}/settings/*.h ${SOURCE_DIR}/settings/*.cpp
    ${SOURCE_DIR}/cards/*.h ${SOURCE_DIR}/cards/*.cpp
    ${SOURCE_DIR}/ui/*.h ${SOURCE_DIR}/ui/*.cpp
    ${SOURCE_DIR}/sim/*.h ${SOURCE_DIR}/sim/*.cpp
    ${SOURCE_DIR}/cli/*.h ${SOURCE_DIR}/cli/*.cpp)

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
    elseif(top STREQUAL "cli")
        if(folder STREQUAL "cli")
            set(allowed "^cli/[^/]+$" "^link/" "^settings/[^/]+$" "^cards/common/"
                "^cards/card_[a-z_]+\\.h$" "^serial/" "^usbhid/")
        else()
            string(REGEX REPLACE "^cli/" "" family ${folder})
            set(allowed "^cli/[^/]+$" "^${folder}/" "^link/" "^cards/common/"
                "^cards/${family}/")
        endif()
    elseif(name MATCHES "_page\\.(h|cpp)$" AND top STREQUAL "cards")
        set(allowed "^${folder}/" "^ui/" "^link/" "^cards/common/")
    elseif(name MATCHES "_page\\.(h|cpp)$")
        set(allowed "^${folder}/" "^ui/" "^link/")
    elseif(source MATCHES "^cards/card_(reports|detection|reading|annotations|image_files)\\.cpp$")
        set(allowed "^cards/" "^link/")
    elseif(folder STREQUAL "cards" OR folder STREQUAL "cards/common")
        set(allowed "^cards/common/" "^link/")
    elseif(top STREQUAL "cards")
        set(allowed "^${folder}/" "^cards/common/" "^link/")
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
        if(top STREQUAL "cli" AND included MATCHES "_page\\.h$")
            set(ok FALSE)
        endif()
        if(NOT ok)
            string(APPEND broken "\n  ${source} includes ${included}")
        endif()
    endforeach()
endforeach()

if(broken)
    message(FATAL_ERROR "includes that cross the layers:${broken}")
endif()
