# The portable modules of the Linux packages (the VST 2 module and the LV2 bundle's binaries):
# they run on any x86-64 Linux desktop, not only on the system they were built on. Crypto++
# (which few systems have) and the C++ runtime (whose version differs between systems) are
# linked in, and each module's version script and --exclude-libs keep every symbol of theirs
# hidden, so none meets the host's. What stays shared is what every desktop has with a stable
# soname: libc, libm, Xlib and xcb, cairo, pixman, fontconfig, freetype, libpng16, zlib and
# expat. Dropping the sections nothing uses keeps out the parts of the runtime that need the
# newest glibc (its random_device, for one), and half the size.
function(lumo_portable_module target)
    if(LUMO_PORTABLE)
        target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc -Wl,--gc-sections)
    endif()
endfunction()

foreach(module IN ITEMS LumoReverb LumoReverb_dsp LumoReverb_ui)
    if(TARGET ${module})
        lumo_portable_module(${module})
    endif()
endforeach()
