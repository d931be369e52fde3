# Tests of the window, offscreen, against the simulated reader (tests/app/window_fixture.h).
include_guard(GLOBAL)

# The test `name` built from `source`: the window's libraries, the simulator's path as
# RFIDSIM_PATH, and Qt's offscreen platform when it runs.
function(add_window_test name source)
    add_executable(${name} ${source} ${CMAKE_SOURCE_DIR}/tests/app/window_fixture.h)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    target_link_libraries(${name} PRIVATE rfid_app Qt6::Test)
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
    target_compile_definitions(${name} PRIVATE RFIDSIM_PATH="$<TARGET_FILE:rfidsim>")
    add_dependencies(${name} rfidsim)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)
endfunction()

# A card page's test (tests/app/page_window.h): a window test that also finds the field files
# the simulator ships, in RFID_FIELDS_DIR.
function(add_page_test name source)
    add_window_test(${name} ${source})
    target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/app/page_window.h)
    target_compile_definitions(${name} PRIVATE RFID_FIELDS_DIR="${CMAKE_SOURCE_DIR}/sim/fields")
endfunction()
