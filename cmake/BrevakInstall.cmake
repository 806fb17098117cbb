# What `cmake --install` lays out under the prefix, and the .deb/.rpm packages CPack makes of it.
include(GNUInstallDirs)

set(BREVAK_PACKAGE brevak)
set(BREVAK_APP_ID brevak-10800dpi)
set(BREVAK_INSTALL_SKIN_DIR ${CMAKE_INSTALL_DATADIR}/${BREVAK_PACKAGE}/Skins)
set(BREVAK_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
set(BREVAK_PACKAGER "Brevak developers <brevak@example.org>" CACHE STRING
    "Maintainer named in the .deb and .rpm packages")

# The programs find the skins relative to their own folder, so an unpacked package works anywhere.
file(RELATIVE_PATH BREVAK_SKINS_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_DATADIR}/${BREVAK_PACKAGE}/Skins)
if(TARGET brevak_skin AND NOT BREVAK_CORE_ONLY)
  get_target_property(kind brevak_skin TYPE)
  if(NOT kind STREQUAL "INTERFACE_LIBRARY")
    target_compile_definitions(brevak_skin PRIVATE
      BREVAK_SKINS_FROM_BIN="${BREVAK_SKINS_FROM_BIN}")
  endif()
endif()

# The window, the session service and brevakctl name the installed udev rule in their fixes: found
# relative to the program's folder, or under the prefix it was built for; the source tree's only
# when the program runs from the build folder.
set(BREVAK_UDEV_RULE_DIR lib/udev/rules.d)
file(RELATIVE_PATH BREVAK_UDEV_RULE_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${BREVAK_UDEV_RULE_DIR}/70-brevak.rules)
if(TARGET brevak_platform_qt)
  target_compile_definitions(brevak_platform_qt PRIVATE
    BREVAK_UDEV_RULE_FROM_BIN="${BREVAK_UDEV_RULE_FROM_BIN}"
    BREVAK_UDEV_RULE_INSTALLED="${CMAKE_INSTALL_PREFIX}/${BREVAK_UDEV_RULE_DIR}/70-brevak.rules"
    BREVAK_UDEV_RULE_SOURCE="${CMAKE_SOURCE_DIR}/packaging/udev/70-brevak.rules"
    BREVAK_BUILD_BIN_DIR="${BREVAK_BIN_DIR}")
endif()

# GNUInstallDirs puts a /usr package's configuration in /etc; any other prefix keeps its own etc.
if(IS_ABSOLUTE ${CMAKE_INSTALL_SYSCONFDIR}
   OR CMAKE_INSTALL_FULL_SYSCONFDIR STREQUAL "${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_SYSCONFDIR}")
  set(BREVAK_INSTALL_SYSCONFDIR ${CMAKE_INSTALL_SYSCONFDIR})
else()
  set(BREVAK_INSTALL_SYSCONFDIR ${CMAKE_INSTALL_FULL_SYSCONFDIR})
endif()

# Man pages are kept as man(7) source and installed compressed; -n keeps the archive reproducible.
find_program(BREVAK_GZIP gzip REQUIRED)
set(man_gz)
foreach(page Brevak-10800dpi Tarnis brevakctl)
  set(out ${CMAKE_BINARY_DIR}/man/${page}.1.gz)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND ${BREVAK_GZIP} -9nc ${BREVAK_PACKAGING_DIR}/man/${page}.1 > ${out}
    DEPENDS ${BREVAK_PACKAGING_DIR}/man/${page}.1
    VERBATIM)
  list(APPEND man_gz ${out})
endforeach()
string(TIMESTAMP BREVAK_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${BREVAK_PACKAGING_DIR}/debian/changelog.in ${CMAKE_BINARY_DIR}/doc/changelog @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/doc/changelog.gz
  COMMAND ${BREVAK_GZIP} -9nkf ${CMAKE_BINARY_DIR}/doc/changelog
  DEPENDS ${CMAKE_BINARY_DIR}/doc/changelog
  VERBATIM)
add_custom_target(brevak_docs ALL DEPENDS ${man_gz} ${CMAKE_BINARY_DIR}/doc/changelog.gz)

foreach(program Brevak-10800dpi Tarnis brevakctl)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()
install(DIRECTORY ${BREVAK_SKIN_DIR}/ DESTINATION ${BREVAK_INSTALL_SKIN_DIR})
# The exported profile document's schema, for editors and validators.
install(FILES ${BREVAK_PACKAGING_DIR}/schema/brevak-profile.schema.json
        DESTINATION ${CMAKE_INSTALL_DATADIR}/${BREVAK_PACKAGE}/schema)
install(DIRECTORY ${BREVAK_PACKAGING_DIR}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
# The session service's interface, for clients; no activation file, so no client starts the
# program.
install(FILES ${BREVAK_PACKAGING_DIR}/dbus/org.brevak.Manager1.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/dbus-1/interfaces)
install(FILES ${BREVAK_PACKAGING_DIR}/${BREVAK_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${BREVAK_PACKAGING_DIR}/${BREVAK_APP_ID}-autostart.desktop
        DESTINATION ${BREVAK_INSTALL_SYSCONFDIR}/xdg/autostart RENAME ${BREVAK_APP_ID}.desktop)
install(FILES ${BREVAK_PACKAGING_DIR}/udev/70-brevak.rules DESTINATION ${BREVAK_UDEV_RULE_DIR})
install(FILES ${BREVAK_PACKAGING_DIR}/io.github.brevak.Brevak10800dpi.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${man_gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${BREVAK_PACKAGING_DIR}/completion/brevakctl
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
# The desktop parts that report the application in front: the KWin script the program loads
# itself (read-only, beside the skins), and the GNOME Shell extensions a user enables.
# The build tree's programs find the script beside them.
configure_file(${BREVAK_PACKAGING_DIR}/focus/kwin/brevak-active-app.js
               ${BREVAK_BIN_DIR}/kwin/brevak-active-app.js COPYONLY)
install(FILES ${BREVAK_PACKAGING_DIR}/focus/kwin/brevak-active-app.js
        DESTINATION ${CMAKE_INSTALL_DATADIR}/${BREVAK_PACKAGE}/kwin)
install(DIRECTORY ${BREVAK_PACKAGING_DIR}/focus/gnome-shell/
        DESTINATION ${CMAKE_INSTALL_DATADIR}/gnome-shell/extensions)
install(FILES ${BREVAK_PACKAGING_DIR}/debian/copyright ${CMAKE_BINARY_DIR}/doc/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${BREVAK_PACKAGE})
if(BREVAK_README_HTML)
  install(FILES ${BREVAK_README_HTML} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${BREVAK_PACKAGE})
endif()

# Everything the install rules above take from the build tree: installing builds nothing, so
# scripts/package builds this one target. A new generated file that is installed joins it here.
add_custom_target(brevak_package_contents)
foreach(part Brevak-10800dpi Tarnis brevakctl brevak_skins brevak_guide brevak_docs)
  if(TARGET ${part})
    add_dependencies(brevak_package_contents ${part})
  endif()
endforeach()

# Packages ------------------------------------------------------------------------------------
set(CPACK_PACKAGE_NAME ${BREVAK_PACKAGE})
set(CPACK_PACKAGE_VENDOR "Brevak")
set(CPACK_PACKAGE_CONTACT ${BREVAK_PACKAGER})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configure a wired gaming mouse and its lighted mouse pad")
set(CPACK_PACKAGE_DESCRIPTION_FILE ${BREVAK_PACKAGING_DIR}/description.txt)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
# The /etc entry is an absolute destination: stage the whole install under DESTDIR.
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-microhei | fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "bash-completion")
# The autostart entry is the package's only file in /etc: a conffile, so an admin's edit stays.
if(IS_ABSOLUTE ${BREVAK_INSTALL_SYSCONFDIR})
  set(autostart ${BREVAK_INSTALL_SYSCONFDIR}/xdg/autostart/${BREVAK_APP_ID}.desktop)
  file(WRITE ${CMAKE_BINARY_DIR}/debian/conffiles "${autostart}\n")
  set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/debian/conffiles)
  set(CPACK_RPM_USER_FILELIST "%config(noreplace) ${autostart}")
endif()
list(APPEND CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
     ${BREVAK_PACKAGING_DIR}/debian/postinst ${BREVAK_PACKAGING_DIR}/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
set(CPACK_PACKAGE_RELOCATABLE OFF)
set(CPACK_RPM_PACKAGE_LICENSE "LicenseRef-unspecified")
set(CPACK_RPM_PACKAGE_GROUP "Applications/System")
set(CPACK_RPM_PACKAGE_SUGGESTS "google-noto-sans-cjk-fonts")
set(CPACK_RPM_POST_INSTALL_SCRIPT_FILE ${BREVAK_PACKAGING_DIR}/rpm/post)
set(CPACK_RPM_POST_UNINSTALL_SCRIPT_FILE ${BREVAK_PACKAGING_DIR}/rpm/postun)
# Folders the distribution owns stay out of the package's file list.
set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION
    /etc/xdg /etc/xdg/autostart /usr/lib/udev /usr/lib/udev/rules.d /usr/share/applications
    /usr/share/icons /usr/share/icons/hicolor /usr/share/metainfo /usr/share/bash-completion
    /usr/share/bash-completion/completions /usr/share/man /usr/share/man/man1
    /usr/share/gnome-shell /usr/share/gnome-shell/extensions)
foreach(size 16x16 24x24 32x32 48x48 64x64 128x128 256x256 scalable)
  list(APPEND CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION
       /usr/share/icons/hicolor/${size} /usr/share/icons/hicolor/${size}/apps)
endforeach()

include(CPack)

# Installs this build into a temporary prefix and runs the programs from there.
add_test(NAME install.layout
  COMMAND ${CMAKE_SOURCE_DIR}/tests/install/InstallLayoutTest.sh ${CMAKE_BINARY_DIR})
set_tests_properties(install.layout PROPERTIES TIMEOUT 300)
