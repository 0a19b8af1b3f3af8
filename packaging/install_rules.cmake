# What cmake --install puts where. The game reads "res" next to its real file, so the executable
# and "res" stay together in one folder, and the folder on the path gets a link to it.
#
# Installed into /usr (the package), the layout is Debian's for games: the link in /usr/games, the
# game with its data in /usr/lib/games/tavolune. Anywhere else (~/.local, /usr/local) it is the
# usual bin/ and lib/tavolune.
set(TAVOLUNE_APP_ID org.tavolune.Tavolune)
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(default_bin_dir games)
  set(default_app_dir lib/games/tavolune)
else()
  set(default_bin_dir bin)
  set(default_app_dir lib/tavolune)
endif()
# Either can still be given on the command line (-DTAVOLUNE_BIN_DIR=...).
if(NOT DEFINED TAVOLUNE_BIN_DIR)
  set(TAVOLUNE_BIN_DIR ${default_bin_dir})
endif()
if(NOT DEFINED TAVOLUNE_APP_DIR)
  set(TAVOLUNE_APP_DIR ${default_app_dir})
endif()

install(TARGETS tavolune RUNTIME DESTINATION ${TAVOLUNE_APP_DIR})
install(DIRECTORY res/ DESTINATION ${TAVOLUNE_APP_DIR}/res)
install(FILES packaging/tavolune.png DESTINATION share/icons/hicolor/128x128/apps)

# The manual page and the changelogs go in gzipped, with no time stamp in the gzip header, so two
# builds of the same sources give the same files.
set(compressed_docs "")
function(tavolune_gzip source output)
  add_custom_command(OUTPUT ${output} COMMAND gzip -9nc ${source} > ${output}
    DEPENDS ${source} VERBATIM)
  set(compressed_docs ${compressed_docs} ${output} PARENT_SCOPE)
endfunction()
tavolune_gzip(${CMAKE_SOURCE_DIR}/docs/tavolune.6 ${CMAKE_BINARY_DIR}/tavolune.6.gz)
# A package whose version has no Debian revision is native: its Debian changelog is changelog.gz.
configure_file(packaging/changelog.Debian.in ${CMAKE_BINARY_DIR}/changelog @ONLY)
tavolune_gzip(${CMAKE_BINARY_DIR}/changelog ${CMAKE_BINARY_DIR}/changelog.gz)
tavolune_gzip(${CMAKE_SOURCE_DIR}/CHANGELOG.md ${CMAKE_BINARY_DIR}/NEWS.md.gz)
add_custom_target(compressed_docs ALL DEPENDS ${compressed_docs})
install(FILES ${CMAKE_BINARY_DIR}/tavolune.6.gz DESTINATION share/man/man6)
install(FILES packaging/copyright ${CMAKE_BINARY_DIR}/changelog.gz ${CMAKE_BINARY_DIR}/NEWS.md.gz
  DESTINATION share/doc/tavolune)
configure_file(packaging/${TAVOLUNE_APP_ID}.metainfo.xml.in
  ${CMAKE_BINARY_DIR}/${TAVOLUNE_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${TAVOLUNE_APP_ID}.metainfo.xml DESTINATION share/metainfo)

# The link and the menu entry depend on the prefix given to cmake --install, known only then.
install(CODE "set(TAVOLUNE_SOURCE_DIR \"${CMAKE_SOURCE_DIR}\")
  set(TAVOLUNE_APP_DIR \"${TAVOLUNE_APP_DIR}\")
  set(TAVOLUNE_BIN_DIR \"${TAVOLUNE_BIN_DIR}\")
  set(TAVOLUNE_APP_ID \"${TAVOLUNE_APP_ID}\")")
install(SCRIPT packaging/install.cmake)
