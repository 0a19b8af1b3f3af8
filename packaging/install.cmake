# Install-time steps that plain install() rules cannot express. Runs inside cmake --install, so
# CMAKE_INSTALL_PREFIX is the prefix given there; TAVOLUNE_SOURCE_DIR and TAVOLUNE_APP_DIR come
# from the build.
set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")

# The game finds "res" next to its real file (the system resolves the link for it), so bin/ gets a
# relative link that survives moving the whole prefix.
set(link "${root}/bin/tavolune")
file(MAKE_DIRECTORY "${root}/bin")
file(REMOVE "${link}")
file(CREATE_LINK "../${TAVOLUNE_APP_DIR}/tavolune" "${link}" SYMBOLIC)
message(STATUS "Installing: ${link}")

# The menu entry starts the game by its full path: a prefix such as ~/.local has a bin/ that the
# desktop session may not search.
set(TAVOLUNE_EXEC "${CMAKE_INSTALL_PREFIX}/bin/tavolune")
set(entry "${root}/share/applications/tavolune.desktop")
configure_file("${TAVOLUNE_SOURCE_DIR}/packaging/tavolune.desktop.in" "${entry}" @ONLY)
message(STATUS "Installing: ${entry}")

# The manifest lists installed files without DESTDIR, as cmake does for its own rules.
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_PREFIX}/bin/tavolune"
     "${CMAKE_INSTALL_PREFIX}/share/applications/tavolune.desktop")
