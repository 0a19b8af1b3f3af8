# The Debian package (scripts/package.sh runs it): cpack -G DEB over the install rules, built
# with the prefix /usr so the files land where Debian puts games (install_rules.cmake).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavolune)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "Tavolune developers <developers@tavolune.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "restaurant game of rules written for the staff")
# CPack puts the summary first and indents these lines itself; an empty line becomes " .".
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Tavolune is a game about running the front of a restaurant through one
service. Before service the player writes a short rule list for each of
four staff roles (Host, Waiter, Runner, Bartender), each rule pairing a
condition with an action; rules lock when service starts, and the player
walks the Manager through the room to take tasks by hand and calm waiting
guests.

A rule lab plays rule lists on many services without a window, a coach
searches for edits that win more, and every service is recorded so it can
be watched or verified again.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://tavolune.org/")
# The libraries the game links decide the dependencies: dpkg-shlibdeps reads them off the binary.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# The control files get the owners and modes lintian expects of them.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
