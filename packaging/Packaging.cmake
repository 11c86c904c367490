# Where `cmake --install` puts the game, and the Debian package CPack makes of it.
# The binary finds its content at BIN/../share/hemline, so the two folders move together.

install(TARGETS hemline RUNTIME DESTINATION bin)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/data ${CMAKE_SOURCE_DIR}/content/fonts DESTINATION share/hemline)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/hemline.desktop DESTINATION share/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/hemline.svg DESTINATION share/icons/hicolor/scalable/apps)

# One copyright file for what the package ships: the game's own licence and the font's.
file(READ ${CMAKE_SOURCE_DIR}/LICENSE HEMLINE_LICENSE)
file(READ ${CMAKE_SOURCE_DIR}/content/fonts/DejaVuSans.LICENSE DEJAVU_LICENSE)
configure_file(${CMAKE_SOURCE_DIR}/packaging/copyright.in ${CMAKE_BINARY_DIR}/copyright @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/copyright DESTINATION share/doc/hemline)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME hemline)
set(CPACK_PACKAGE_VENDOR "The Hemline developers")
set(CPACK_PACKAGE_CONTACT "The Hemline developers <hemline@hemline.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "one-finger casual game: hire models, dress them, send them down the runway")
set(CPACK_PACKAGE_DESCRIPTION
    "A fashion designer walks down a track while you steer her; she hires models at gates, you dress them in the \
dressing room, and a jury pays diamonds on the runway. Runs in a window, or headless for automation.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The linked libraries' packages come from dpkg-shlibdeps. libepoxy opens EGL and GLES at run time,
# so those are named here; Mesa's drivers draw where no other GL vendor is installed.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libegl1, libgles2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libegl-mesa0, libgl1-mesa-dri")
include(CPack)
