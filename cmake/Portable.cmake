# The portable module of the Linux packages: it runs on any x86-64 Linux desktop, not only on
# the system it was built on. Crypto++ (which few systems have) and the C++ runtime (whose
# version differs between systems) are linked in, and the module's version script and
# --exclude-libs keep every symbol of theirs hidden, so none meets the host's. What stays
# shared is what every desktop has with a stable soname: libc, libm, Xlib and xcb, cairo,
# pixman, fontconfig, freetype, libpng16, zlib and expat. Dropping the sections nothing uses
# keeps out the parts of the runtime that need the newest glibc (its random_device, for one),
# and half the size.
function(lumo_portable_module target)
    if(LUMO_PORTABLE)
        target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc -Wl,--gc-sections)
    endif()
endfunction()

if(TARGET LumoReverb)
    lumo_portable_module(LumoReverb)
endif()
