# How a test is added, the same way in every folder:
#
#   qorvane_add_test(NAME name KIND kind COMMAND command... [I686]
#                    [TIMEOUT seconds] [ENVIRONMENT VAR=value...])
#
# KIND is the test's label, what it is:
#   unit      GoogleTest over toolkit-free code (the values, the timer and window rules)
#   contract  the suite both programs share, against this build's front end
#   widget    the toolkit's own widgets in process: Qt Test on the offscreen
#             platform, or the native Windows window under Wine
#   e2e       the built program on a desktop of its own, driven from outside
#   package   the release files: the Debian package, the Windows installers and zips
#   fuzz      a libFuzzer target for a bounded time
# The quick tier (the `quick` test preset) is unit, contract and widget on
# Linux: no desktop, no Wine.
#
# In a Windows build every test also carries the label `wine`: it runs under
# Wine, on the desktop and in the prefix of the build's Wine session, which
# the fixture `wine_session` starts before the first test and ends after the
# last (scripts/wine-fixture.sh). I686 marks the tests the 32-bit program's
# pass runs (label `i686`): those that tell most of a 32-bit build.
#
# A command whose first word is an executable target runs through the
# emulator (Wine, in the session); any other command runs inside the session
# (scripts/in-wine-session.sh).

include_guard(GLOBAL)

set(QORVANE_TEST_KINDS unit contract widget e2e package fuzz)

if(QORVANE_FRONT_END STREQUAL "win32" AND QORVANE_BUILD_TESTS)
    set(QORVANE_WINE_SESSION_ENV ${PROJECT_BINARY_DIR}/wine-session/env)
    set(QORVANE_IN_WINE_SESSION bash ${PROJECT_SOURCE_DIR}/scripts/in-wine-session.sh ${QORVANE_WINE_SESSION_ENV})
    # Test programs start under Wine in the session.
    find_program(WINE_PROGRAM NAMES wine wine64 REQUIRED)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${QORVANE_IN_WINE_SESSION} ${WINE_PROGRAM})
endif()

function(qorvane_add_test)
    cmake_parse_arguments(PARSE_ARGV 0 ARG "I686" "NAME;KIND;TIMEOUT" "COMMAND;ENVIRONMENT")
    if(NOT ARG_NAME OR NOT ARG_COMMAND)
        message(FATAL_ERROR "qorvane_add_test needs NAME and COMMAND")
    endif()
    if(NOT ARG_KIND IN_LIST QORVANE_TEST_KINDS)
        message(FATAL_ERROR "test ${ARG_NAME}: KIND '${ARG_KIND}' is none of ${QORVANE_TEST_KINDS}")
    endif()
    set(labels ${ARG_KIND})
    set(command ${ARG_COMMAND})
    if(QORVANE_FRONT_END STREQUAL "win32")
        list(APPEND labels wine)
        if(ARG_I686)
            list(APPEND labels i686)
        endif()
        list(GET command 0 program)
        if(NOT TARGET ${program})
            set(command ${QORVANE_IN_WINE_SESSION} ${command})
        endif()
    endif()
    add_test(NAME ${ARG_NAME} COMMAND ${command})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 600)
    endif()
    set_tests_properties(${ARG_NAME} PROPERTIES LABELS "${labels}" TIMEOUT ${ARG_TIMEOUT})
    if(ARG_ENVIRONMENT)
        set_property(TEST ${ARG_NAME} APPEND PROPERTY ENVIRONMENT ${ARG_ENVIRONMENT})
    endif()
    if(QORVANE_FRONT_END STREQUAL "win32")
        set_tests_properties(${ARG_NAME} PROPERTIES FIXTURES_REQUIRED wine_session)
    endif()
endfunction()

# The Wine session of a Windows build: started before the first test that
# needs it, ended after the last. A fresh prefix is made where none is ready;
# QORVANE_WINE_PREFIX in the environment names another to use (the 32-bit
# pass takes the 64-bit one's).
function(qorvane_add_wine_session)
    set(fixture bash ${PROJECT_SOURCE_DIR}/scripts/wine-fixture.sh)
    add_test(NAME wine_session_start COMMAND ${fixture} start ${PROJECT_BINARY_DIR})
    add_test(NAME wine_session_stop COMMAND ${fixture} stop ${PROJECT_BINARY_DIR})
    set_tests_properties(wine_session_start PROPERTIES FIXTURES_SETUP wine_session LABELS wine TIMEOUT 1200)
    set_tests_properties(wine_session_stop PROPERTIES FIXTURES_CLEANUP wine_session LABELS wine TIMEOUT 300)
endfunction()
