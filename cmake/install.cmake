# `cmake --install <build> --prefix DIR` lays out a game that runs from DIR, wherever DIR is
# moved to:
#   bin/critterdash
#   share/critterdash/assets/     the source assets with the built pictures, fonts and sounds
#   share/applications/critterdash.desktop
#   share/icons/hicolor/<n>x<n>/apps/critterdash.png, scalable/apps/critterdash.svg
# The game finds its assets from its own folder (Resources::defaultRoots), through the relative
# path CD_INSTALL_ASSET_DIR set in the top CMakeLists.txt.

install(TARGETS critterdash RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Sources first, then the built files: where both have a file the built one wins, as in the
# build tree's search order.
install(DIRECTORY ${CD_SOURCE_ASSET_DIR}/ DESTINATION ${CD_INSTALL_ASSETS})
install(DIRECTORY ${CD_BUILD_ASSET_DIR}/ DESTINATION ${CD_INSTALL_ASSETS} PATTERN "*.part" EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/critterdash.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${CD_ICON_DIR} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons PATTERN "*.part" EXCLUDE)
install(FILES ${CD_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
