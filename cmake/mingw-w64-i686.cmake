# The 32-bit Windows program (i686), cross-built with MinGW-w64: for 32-bit
# Windows 7 and 10, and in the 32-bit program-files folder of 64-bit Windows.
set(CMAKE_SYSTEM_PROCESSOR x86)
set(QORVANE_MINGW_TARGET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
