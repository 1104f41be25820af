# `make package`: a Debian package of what `cmake --install` puts in place,
# under /usr, depending on the libraries the programs link (dpkg-shlibdeps).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quenlit)
include(GNUInstallDirs)
set(QUENLIT_MAINTAINER "Quenlit developers <developers@quenlit.org>" CACHE STRING
  "The package's Maintainer field: a name and an e-mail address")
set(CPACK_PACKAGE_VENDOR "the Quenlit developers")
set(CPACK_PACKAGE_CONTACT "${QUENLIT_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUENLIT_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "search question-and-answer sources in a window or a terminal")
# Lines of at most 80 characters, as Debian's control files want them.
set(CPACK_PACKAGE_DESCRIPTION
  "Quenlit searches one of five question-and-answer sources for a keyword,
lists the titles, abstracts and addresses of the results, shows the chosen
one with the site's emphasis and opens its page in the browser. quenlit-cli
runs the same engine from a terminal or a script.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# HTTPS needs the system's certificate authorities, which no library names.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "ca-certificates")
# The Chinese interface wants a CJK font and Qt's Chinese texts (the close
# dialog's buttons); "查看原文" hands the address to xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk, qt6-translations-l10n, xdg-utils")

# What Debian asks of every package: its copyright and its changelog, gzipped.
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/quenlit)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${doc_dir})
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in
  ${PROJECT_BINARY_DIR}/packaging/changelog @ONLY)
quenlit_install_gzipped(quenlit_changelog ${PROJECT_BINARY_DIR}/packaging/changelog
  ${doc_dir} changelog)
include(CPack)
