# Cross-builds the plug-in and its tests as 64-bit Windows programs with Debian's MinGW-w64 (posix threads).
# Programs run on this machine through Wine, so test discovery and the tests themselves work as on Windows.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_triple}-windres)

# VORLANE_MINGW_DEPS holds the libraries built for MinGW here (libpng, libjpeg, GoogleTest).
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VORLANE_MINGW_DEPS)
set(CMAKE_FIND_ROOT_PATH /usr/${mingw_triple} ${VORLANE_MINGW_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Static runtime and libraries, so the module and the test programs import only Windows' own DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
set(CMAKE_SHARED_LINKER_FLAGS_INIT -static)
set(CMAKE_MODULE_LINKER_FLAGS_INIT -static)
set(ZLIB_USE_STATIC_LIBS ON)

# JUCE 7.0.5 has no DirectWrite text renderer under MinGW and draws text through GDI; saying so keeps its warning out.
set(CMAKE_CXX_FLAGS_INIT -DJUCE_USE_DIRECTWRITE=0)

set(CMAKE_CROSSCOMPILING_EMULATOR wine)

# Wine shows this machine's root as drive Z:, so paths into the build tree that the tests open get that drive.
set(VORLANE_BUILD_TREE_DRIVE Z:)
