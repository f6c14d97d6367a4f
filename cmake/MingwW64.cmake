# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (the posix thread model, for
# std::thread and friends). The programs run here under wine64.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Every program stands alone: the C++ runtime, libgcc and winpthread are linked in, so that
# nothing beyond the DLLs every Windows has is needed beside the .exe.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# Release programs go without their symbols, less than half the size.
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s")
set(CMAKE_EXE_LINKER_FLAGS_MINSIZEREL_INIT "-s")
# Tests and tools built here run under Wine, in a prefix of the build's own (made on first use).
find_program(BEMPO_WINE NAMES wine64 wine PATHS /usr/lib/wine)
if(BEMPO_WINE)
  get_filename_component(wineRun "${CMAKE_CURRENT_LIST_DIR}/../scripts/lib/wine-run" ABSOLUTE)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${wineRun};--prefix;${CMAKE_BINARY_DIR}/wineprefix")
endif()
