# What the Windows build sets up before the folders: resource files, wide
# APIs, one static x86-64 GUI program that imports only Windows DLLs, and
# GoogleTest built from Debian's sources. The folders are the root's; each
# that differs by front end picks win32/ by QORVANE_FRONT_END. ctest runs the
# tests under Wine.
enable_language(RC)

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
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
