# 64-bit Windows with Debian's mingw-w64 in the posix thread model (std::mutex, std::thread).
# The libraries come from Debian's mingw packages and from the prefix that scripts/win64-prefix
# builds (LUMO_WIN64_PREFIX, default ~/.cache/lumoreverb/win64).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

if(NOT LUMO_WIN64_PREFIX)
    if(DEFINED ENV{LUMO_WIN64_PREFIX})
        set(LUMO_WIN64_PREFIX $ENV{LUMO_WIN64_PREFIX})
    elseif(DEFINED ENV{XDG_CACHE_HOME})
        set(LUMO_WIN64_PREFIX $ENV{XDG_CACHE_HOME}/lumoreverb/win64)
    else()
        set(LUMO_WIN64_PREFIX $ENV{HOME}/.cache/lumoreverb/win64)
    endif()
endif()
set(LUMO_WIN64_PREFIX ${LUMO_WIN64_PREFIX} CACHE PATH "Prefix of the cross-built Windows libraries")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES LUMO_WIN64_PREFIX)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${LUMO_WIN64_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_LIBDIR}
    "${LUMO_WIN64_PREFIX}/lib/pkgconfig:/usr/x86_64-w64-mingw32/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
# Static libraries need what they use named too (libpng: zlib).
set(PKG_CONFIG_ARGN --static)

# libstdc++, libgcc, winpthread and every library linked in: the binaries import only the
# system's DLLs (with -static, -lz is zlib's archive, not its DLL's import library).
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")
