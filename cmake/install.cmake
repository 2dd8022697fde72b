# What `cmake --install` puts where, and the Debian package CPack makes of it. The program
# finds its data relative to its executable (bin/../share/grafmess), so an install under any
# prefix works without reconfiguring.
include(GNUInstallDirs)

install(TARGETS grafmess RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Where the program looks for its modules, beside the window's.
install(TARGETS grafmess-import LIBRARY DESTINATION lib/grafmess)
install(DIRECTORY ${CMAKE_BINARY_DIR}/samples/
        DESTINATION ${CMAKE_INSTALL_DATADIR}/grafmess
        FILES_MATCHING PATTERN "grafmess.pic" PATTERN "*.PCX" PATTERN "*-photo.jpg")
install(FILES data/grafmess.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size ${GRAFMESS_ICON_SIZES})
  install(FILES ${CMAKE_BINARY_DIR}/icons/${size}/grafmess.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES data/man/grafmess.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES data/man/de/grafmess.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/de/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME grafmess)
set(CPACK_PACKAGE_VENDOR "GRAFMESS")
set(CPACK_PACKAGE_CONTACT "GRAFMESS developers <grafmess@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "turn a scanned chart into numbers")
# The long description alone: CPack puts the summary in front and indents each line by one blank
# (a line given with a blank of its own would show verbatim, the summary twice).
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "GRAFMESS loads a scanned chart as a 640x480 PCX picture, calibrates it by three\nclicked reference points with linear or logarithmic axes, and saves the values of\nclicked points as a text table. It also measures areas inside an outline and\nchanges picture colours. It is an MS-DOS program with a German menu, running on\nan emulated PC of its own, in a window or headless from a script.")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# dpkg-shlibdeps names the libraries the executable links (libsdl2, libpng, libc, ...).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)

if(BUILD_TESTING)
  add_test(NAME install_into_a_prefix
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/install/install_test.sh ${CMAKE_BINARY_DIR})
  add_test(NAME debian_package
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/install/deb_test.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(install_into_a_prefix debian_package PROPERTIES SKIP_RETURN_CODE 77)
  # Both install from the build tree; the package's own install must not race the other.
  set_tests_properties(debian_package PROPERTIES RUN_SERIAL TRUE)
endif()
