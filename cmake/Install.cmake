# Install rules: the module where Linux hosts look for VST 2 plug-ins (/usr/lib/vst and
# /usr/local/lib/vst, not the multiarch library folder), lumo-host with its manual page, and the
# documents a package carries.
set(CMAKE_INSTALL_DOCDIR share/doc/lumoreverb CACHE PATH "Documentation (share/doc/lumoreverb)")
include(GNUInstallDirs)
set(LUMO_INSTALL_VSTDIR lib/vst CACHE PATH "VST 2 modules (lib/vst)")

if(TARGET LumoReverb)
    install(TARGETS LumoReverb LIBRARY DESTINATION ${LUMO_INSTALL_VSTDIR})
endif()
if(TARGET lumo-host)
    install(TARGETS lumo-host RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# Compressed as Debian wants them: at the highest level, without a time stamp.
function(lumo_gzip source target)
    find_program(LUMO_GZIP gzip REQUIRED)
    execute_process(COMMAND ${LUMO_GZIP} -9nc INPUT_FILE ${source} OUTPUT_FILE ${target}
                    COMMAND_ERROR_IS_FATAL ANY)
    set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
endfunction()

set(LUMO_PACKAGE_MAINTAINER "LumoReverb developers <lumoreverb@morvane.example>" CACHE STRING
    "Name and mail address of the package's maintainer")
set(docs ${PROJECT_BINARY_DIR}/doc)
file(MAKE_DIRECTORY ${docs})
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/changelog.in ${docs}/changelog @ONLY)
lumo_gzip(${docs}/changelog ${docs}/changelog.gz)
lumo_gzip(${PROJECT_SOURCE_DIR}/tools/lumo-host/lumo-host.1 ${docs}/lumo-host.1.gz)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${CMAKE_CURRENT_LIST_DIR}/debian/copyright
              ${docs}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
if(TARGET lumo-host)
    install(FILES ${docs}/lumo-host.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
