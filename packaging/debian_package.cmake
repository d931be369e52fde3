# The Debian package: `cpack -G DEB` in a configured and built tree (scripts/package does it).
# It carries what `cmake --install` installs, under /usr, stripped; its dependencies on the
# shared libraries come from dpkg-shlibdeps, which also reads the reader libraries, so hidapi
# is among them although no program links it.
set(RFID_PACKAGE_MAINTAINER
    "RFID reader utility maintainers <maintainers@users.noreply.c-seed-40d8a818.example>")
set(RFID_PACKAGE_RELEASE 1)
set(RFID_PACKAGE_DATE "Wed, 16 Dec 2026 00:00:00 +0000")

# Debian keeps the history of the package in a compressed changelog beside the copyright.
configure_file(debian/changelog.in ${CMAKE_CURRENT_BINARY_DIR}/changelog.Debian @ONLY)
add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/changelog.Debian.gz
    COMMAND gzip -9 -n -f -k changelog.Debian
    DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/changelog.Debian
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
add_custom_target(rfid_package_changelog ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/changelog.Debian.gz)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/changelog.Debian.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rfid)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${RFID_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "utility for a 13.56 MHz RFID reader on USB")
set(CPACK_PACKAGE_DESCRIPTION
    "A window (rfid) and a command-line tool (rfidctl) for a 13.56 MHz RFID
reader and writer on USB. They set how the reader types card numbers as a
USB keyboard, send the reader's system commands (address, baud rate, serial
number, lights, buzzer, reading mode), read and write Mifare S50 and S70
cards, and log every outcome as time-stamped lines. rfidctl also dumps,
restores and explains Mifare cards.

Everything works without hardware on the simulated reader that comes with
the package, whose cards behave like real ones. A udev rule gives the person
at the machine access to the readers named in it.")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${RFID_PACKAGE_RELEASE})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window's texts are Chinese: without a CJK font they show as boxes.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${CMAKE_CURRENT_SOURCE_DIR}/debian/postinst ${CMAKE_CURRENT_SOURCE_DIR}/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
