# cmake --install: the game as a desktop installs it, into any prefix. The executable (games/)
# reads its content from ../share/hoophop beside its own folder, so the prefix can be moved or copied whole.
include(GNUInstallDirs)

# The project's home (the privacy page lives there too) and its id in software centres.
set(HOOPHOP_HOMEPAGE "https://hoophop.example/" CACHE STRING "The project's home page, ending in /")
set(HOOPHOP_APP_ID "example.hoophop.Hoophop" CACHE STRING "The game's id in the AppStream metadata")
# The release date is today's, or SOURCE_DATE_EPOCH's when the build is to be repeatable.
string(TIMESTAMP HOOPHOP_RELEASE_DATE "%Y-%m-%d" UTC)
configure_file(${CMAKE_SOURCE_DIR}/desktop/hoophop.metainfo.xml.in
  ${CMAKE_BINARY_DIR}/desktop/${HOOPHOP_APP_ID}.metainfo.xml @ONLY)

find_program(HOOPHOP_HELP2MAN help2man)
if(HOOPHOP_HELP2MAN)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/desktop/hoophop.6.gz
    COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:hoophop> -DINCLUDE=${CMAKE_SOURCE_DIR}/desktop/hoophop.h2m
            -DVERSION=${PROJECT_VERSION} -DOUT=${CMAKE_BINARY_DIR}/desktop/hoophop.6.gz
            -P ${CMAKE_SOURCE_DIR}/cmake/ManPage.cmake
    DEPENDS hoophop ${CMAKE_SOURCE_DIR}/desktop/hoophop.h2m ${CMAKE_SOURCE_DIR}/cmake/ManPage.cmake
    COMMENT "Writing the manual page from hoophop --help" VERBATIM)
  add_custom_target(hh_man_page ALL DEPENDS ${CMAKE_BINARY_DIR}/desktop/hoophop.6.gz)
  install(FILES ${CMAKE_BINARY_DIR}/desktop/hoophop.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
else()
  message(WARNING "help2man not found (scripts/setup.sh installs it): the install has no manual page")
endif()

# In games/, where the distribution's games go and its users' PATH finds them (Debian's policy).
install(TARGETS hoophop RUNTIME DESTINATION games)
# The content without its authoring notes (data/FORMAT.md is for designers, not the game).
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/hoophop PATTERN "*.md" EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/desktop/hoophop.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/desktop/${HOOPHOP_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The menu's icon at each size, drawn by scripts/make_icons.py.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/desktop/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
