# Installation and the Debian package (cpack -G DEB, see scripts/package).
include(GNUInstallDirs)

install(TARGETS korvex korvex-cli korvex-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# korvex-cli program plot's picture module, looked for in lib/korvex beside bin.
install(TARGETS korvex_cli_plot LIBRARY DESTINATION lib/korvex)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/korvex.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/korvex.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# The monitor as a service (one instance per line) and the example of its settings.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/korvex-monitor@.service
        DESTINATION lib/systemd/system)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/line1.conf.example DESTINATION /etc/korvex)
# Under /etc the example is a configuration file of the package's: dpkg keeps changes to it.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    "${PROJECT_SOURCE_DIR}/packaging/postinst;${PROJECT_SOURCE_DIR}/packaging/conffiles")
# Bash completion, where bash-completion loads it when the command is first completed.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/completion/korvex-cli
              ${PROJECT_SOURCE_DIR}/packaging/completion/korvex-sim
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

# Man pages go in compressed, as Debian keeps them (gzip -n: no name or time stamp inside).
find_program(KORVEX_GZIP gzip REQUIRED)
set(korvex_man_pages korvex korvex-cli korvex-sim)
set(korvex_man_outputs)
foreach(page IN LISTS korvex_man_pages)
  set(source ${PROJECT_SOURCE_DIR}/packaging/man/${page}.1)
  set(output ${PROJECT_BINARY_DIR}/man/${page}.1.gz)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
    COMMAND ${KORVEX_GZIP} -9 -n -c ${source} > ${output}
    DEPENDS ${source} VERBATIM)
  list(APPEND korvex_man_outputs ${output})
endforeach()
add_custom_target(korvex_man_pages ALL DEPENDS ${korvex_man_outputs})
install(FILES ${korvex_man_outputs} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Korvex")
set(CPACK_PACKAGE_CONTACT "Korvex developers <korvex@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# What the programs load at run time on Debian 12: Qt 6 (the platform plugins included, without
# which the windows cannot open), a CJK font for the Chinese texts, the MQTT client library, and
# useradd for the service's user.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libc6 (>= 2.36), libgcc-s1, libstdc++6 (>= 12), libqt6core6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6widgets6 (>= 6.4), libqt6network6 (>= 6.4), libqt6serialport6 (>= 6.4), qt6-qpa-plugins (>= 6.4), fonts-noto-cjk, libmosquitto1 (>= 2.0), passwd")
# Qt's own Chinese texts (its dialogs and buttons) come from Debian's catalogue of Qt.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "communication program for Korvex temperature controllers")
# The long description under the summary; CPack indents its lines and marks the empty one.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "korvex talks to Korvex KVL, KVM, KVN and KV7 digital temperature controllers
over Modbus ASCII or RTU on one serial line: a single-command tester, a monitor,
a recorder, the parameter panel, ramp/soak programs, menu settings, firmware
update and a search of the line. korvex-cli offers the same on the command
line, and korvex-sim simulates a line of controllers on a pseudo-terminal.

The serial devices (/dev/ttyS*, /dev/ttyUSB*, /dev/ttyACM*) belong to the
group dialout: a user must be in it to reach the controllers, for example
through: sudo adduser USER dialout (then log in again).")
include(CPack)
