# Install-time steps that plain install() rules cannot express. Runs inside cmake --install, so
# CMAKE_INSTALL_PREFIX is the prefix given there; TAVOLUNE_SOURCE_DIR, TAVOLUNE_APP_DIR,
# TAVOLUNE_BIN_DIR and TAVOLUNE_APP_ID come from the build.
set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")

# The game finds "res" next to its real file (the system resolves the link for it), so the link
# is relative and survives moving the whole prefix.
set(link "${root}/${TAVOLUNE_BIN_DIR}/tavolune")
file(RELATIVE_PATH target "/${TAVOLUNE_BIN_DIR}" "/${TAVOLUNE_APP_DIR}/tavolune")
file(MAKE_DIRECTORY "${root}/${TAVOLUNE_BIN_DIR}")
file(REMOVE "${link}")
file(CREATE_LINK "${target}" "${link}" SYMBOLIC)
message(STATUS "Installing: ${link}")

# The menu entry starts the game by its full path: a prefix such as ~/.local has a bin/ that the
# desktop session may not search.
set(TAVOLUNE_EXEC "${CMAKE_INSTALL_PREFIX}/${TAVOLUNE_BIN_DIR}/tavolune")
set(entry_name "share/applications/${TAVOLUNE_APP_ID}.desktop")
configure_file("${TAVOLUNE_SOURCE_DIR}/packaging/${TAVOLUNE_APP_ID}.desktop.in"
               "${root}/${entry_name}" @ONLY)
message(STATUS "Installing: ${root}/${entry_name}")

# The manifest lists installed files without DESTDIR, as cmake does for its own rules.
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_PREFIX}/${TAVOLUNE_BIN_DIR}/tavolune"
     "${CMAKE_INSTALL_PREFIX}/${entry_name}")
