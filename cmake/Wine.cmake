# The cross build's programs (the build's own tools, the tests) run under Wine, in a prefix
# of this build folder's own: build/<preset>/wine-run PROGRAM.exe [ARGUMENTS...].
set(LUMO_WINEPREFIX ${PROJECT_BINARY_DIR}/wine)
set(LUMO_WINE_RUN ${PROJECT_BINARY_DIR}/wine-run)
file(CONFIGURE OUTPUT ${LUMO_WINE_RUN}
     CONTENT "#!/bin/sh\nexec '${PROJECT_SOURCE_DIR}/scripts/wine-run' '${LUMO_WINEPREFIX}' \"$@\"\n")
file(CHMOD ${LUMO_WINE_RUN} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                        GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${LUMO_WINE_RUN})
