# The Debian package (cpack -G DEB in the package build, which scripts/package makes): the
# install rules' files under /usr, stripped, with the dependencies dpkg-shlibdeps finds
# (cmake/debian/Depends.cmake.in).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumoreverb)
set(CPACK_PACKAGE_VENDOR "Morvane International")
set(CPACK_PACKAGE_CONTACT "${LUMO_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_ENHANCES "ardour, qtractor")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "surround reverb plug-in for VST 2.4 hosts")
set(CPACK_PACKAGE_DESCRIPTION "LumoReverb is a VST 2.4 reverb with six inputs and six outputs
in the 5.1 speaker roles. It folds the inputs into one feed and runs three
plate-style reverberation networks on it, for the front pair, the surround pair
and the centre; the LFE channel passes through. Seven automatable parameters,
ten factory programs and a graphical editor.

The package installs the module in /usr/lib/vst, where VST 2 hosts look, and
lumo-host, a command-line host that shows, renders and validates VST 2 modules.")

set(LUMO_PACKAGE_BINARIES "$<TARGET_FILE:LumoReverb>;$<TARGET_FILE:lumo-host>")
if(TARGET LumoReverb_dsp)
    list(APPEND LUMO_PACKAGE_BINARIES "$<TARGET_FILE:LumoReverb_dsp>;$<TARGET_FILE:LumoReverb_ui>")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/Depends.cmake.in
               ${PROJECT_BINARY_DIR}/DebianDepends.cmake.in @ONLY)
file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/DebianDepends.cmake
     INPUT ${PROJECT_BINARY_DIR}/DebianDepends.cmake.in)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/DebianDepends.cmake)
include(CPack)
