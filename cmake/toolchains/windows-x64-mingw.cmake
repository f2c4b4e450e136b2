# 64-bit Windows from a Debian machine, with Debian's MinGW-w64 compilers:
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/windows-x64-mingw.cmake \
#         -DVESK_JUCE_SOURCE_DIR=../shared/juce7
# (tools/build-windows.sh does this.) The -posix compilers, because the framework and our code use
# std::thread and std::mutex, which the -win32 flavour lacks.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(vesk_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${vesk_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${vesk_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${vesk_mingw}-windres)

# Headers and libraries come from the MinGW tree only; programs (juceaide, wine) from this machine.
set(CMAKE_FIND_ROOT_PATH /usr/${vesk_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C and C++ runtimes and winpthreads linked in: the program and the plug-in need no MinGW DLL
# beside them, only the system's own. The VST3 is a MODULE library, so all three kinds.
# A release build drops the symbol table and the runtime's debug sections as MSVC's does (a third
# of the file).
foreach(kind EXE SHARED MODULE)
    set(CMAKE_${kind}_LINKER_FLAGS_INIT "-static")
    set(CMAKE_${kind}_LINKER_FLAGS_RELEASE_INIT "-s")
    set(CMAKE_${kind}_LINKER_FLAGS_MINSIZEREL_INIT "-s")
endforeach()

# What the build makes runs under Wine here (ctest, test discovery), in a prefix of the build's own
# so that nothing reaches the user's ~/.wine. tools/wine-run.sh creates it on first use.
set(VESK_WINE_PREFIX "${CMAKE_BINARY_DIR}/wine-prefix" CACHE PATH "Wine prefix the build's programs run in")
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/../../tools/wine-run.sh;--prefix;${VESK_WINE_PREFIX}")

# How a program started under Wine finds a file of the build: Wine maps this machine's root to Z:.
set(VESK_RUNTIME_PATH_PREFIX "Z:")
