# Cross-compiles for 64-bit Windows. Boost is built with this file too.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

# Only the -posix compilers have std::mutex.
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# Boost.Log's symbol names depend on the Windows version, so Boost and its users must agree on it.
set(CMAKE_CXX_FLAGS_INIT -D_WIN32_WINNT=0x0601)
