# The Debian package: the installation below /usr, its dependencies read from the libraries the
# programs and the plug-in link (dpkg-shlibdeps, from dpkg-dev).
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/CHANGELOG.md
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/tarvik)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarvik)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tarvik developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "Calculations and reports for construction-site safety of steel work")
set(CPACK_PACKAGE_DESCRIPTION
  "Rebar supports, steel member strength and stability, welded and fastened connections and
lattice columns, each with its input form, the steel design code's formulas and a calculation
report; a plug-in library with its command-line and desktop hosts, and the earlier build's
library beside it.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tarvik developers <tarvik@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The faces the reports are drawn in (README); without them the PDF falls back to others.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk, fonts-liberation2")
include(CPack)
