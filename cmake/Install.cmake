# What `cmake --install` puts where, and the Debian package CPack makes of it (cpack -G DEB):
# the programs, the runnable demo lab, the desktop entry and icon, quorvane-cli's manual page.
include(GNUInstallDirs)

set(QUORVANE_INSTALLED_DEMO_LAB ${CMAKE_INSTALL_DATADIR}/quorvane/demo-lab)

# The programs learn the layout from QuorvaneInstallDirs.h: an installed program keeps its
# working files out of its own folder and finds the demo lab relative to itself.
file(RELATIVE_PATH data_from_programs ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/quorvane)
configure_file(${CMAKE_CURRENT_LIST_DIR}/QuorvaneInstallDirs.h.in
               ${CMAKE_BINARY_DIR}/generated/install/QuorvaneInstallDirs.h @ONLY)
add_library(quorvane_install_dirs INTERFACE)
target_include_directories(quorvane_install_dirs INTERFACE ${CMAKE_BINARY_DIR}/generated/install)
target_link_libraries(quorvane_base PRIVATE quorvane_install_dirs)

install(TARGETS quorvane-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${QUORVANE_DEMO_LAB_DIR}/ DESTINATION ${QUORVANE_INSTALLED_DEMO_LAB})
if(QUORVANE_GUI)
  target_link_libraries(quorvane PRIVATE quorvane_install_dirs)
  install(TARGETS quorvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/quorvane.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/quorvane.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()

# The manual page is made at build time from what `quorvane-cli help` prints.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(man_page ${CMAKE_BINARY_DIR}/man/quorvane-cli.1)
add_custom_command(OUTPUT ${man_page} ${man_page}.gz
                   COMMAND ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:quorvane-cli>
                           -DTEMPLATE=${CMAKE_SOURCE_DIR}/packaging/quorvane-cli.1.in -DOUTPUT=${man_page}
                           -DDEMO_LAB=${CMAKE_INSTALL_FULL_DATADIR}/quorvane/demo-lab -DGZIP=${GZIP_PROGRAM}
                           -P ${CMAKE_CURRENT_LIST_DIR}/ManPage.cmake
                   DEPENDS quorvane-cli ${CMAKE_SOURCE_DIR}/packaging/quorvane-cli.1.in ${CMAKE_CURRENT_LIST_DIR}/ManPage.cmake
                   COMMENT "Writing the manual page of quorvane-cli" VERBATIM)
add_custom_target(man-page ALL DEPENDS ${man_page} ${man_page}.gz)
install(FILES ${man_page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_PACKAGE_NAME quorvane)
set(CPACK_PACKAGE_VENDOR "Quorvane")
set(CPACK_PACKAGE_CONTACT "Quorvane developers <quorvane@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "audit the product keys and licence codes of a Windows network")
set(CPACK_PACKAGE_DESCRIPTION [[
Discovers the machines of a Windows network, checks their connection and scans
their registries for product keys (decoding Digital Product IDs), licence codes
and library locations. Comes as a Qt desktop program, quorvane, and a
command-line program, quorvane-cli, with a simulated demo network to try them on.]])
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION admin)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(QUORVANE_GUI)
  # Qt loads its platform plugins (xcb, wayland) at run time, so the linker does not name them.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
endif()
include(CPack)
