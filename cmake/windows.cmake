# The Windows build: the value operations, the form, the routines, the Win32
# front end and qorvane-seo.exe, one static x86-64 GUI program that imports
# only Windows DLLs. With tests: the value tests, the contract suite of the
# control services and routines against the Win32 front end, and the
# end-to-end driver, all run under Wine by ctest.
enable_language(RC)

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
add_compile_options(-Wall -Wextra -Wpedantic)
add_link_options(-static)

if(QORVANE_BUILD_TESTS)
    # Debian's GoogleTest sources, built for Windows with the program.
    set(GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources")
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    add_subdirectory(${GTEST_SOURCE_DIR} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
    target_compile_options(gtest PRIVATE -w)
    target_compile_options(gtest_main PRIVATE -w)
    # GoogleTest defines GTest::gtest and GTest::gtest_main itself.
endif()

add_subdirectory(values)
add_subdirectory(ui)
add_subdirectory(sim)
add_subdirectory(app)
add_subdirectory(packaging/win32)
add_subdirectory(bench/win32)
if(QORVANE_BUILD_TESTS)
    add_subdirectory(e2e/win32)
endif()
