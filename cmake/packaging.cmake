# Debian package of the installed program: `cpack` in the build folder writes balistrophe_*.deb.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME balistrophe)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Balistrophe developers")
set(CPACK_PACKAGE_CONTACT "Balistrophe developers <dev@balistrophe.example.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL "${PROJECT_HOMEPAGE_URL}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "draw the flight of a projectile on the Earth or on the Moon")
# The long description keeps to Debian's 80 columns: each line here is one line of it.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Balistrophe shows the flight of a projectile launched on the Earth or on the"
    "Moon, with or without air drag, and draws it tick by tick at ten pixels a"
    "metre while two markers follow its distance and its height."
    "A target of random width can be placed on the ground: a flight that lands on"
    "it is congratulated. Over the drawing area the pointer reads out its position"
    "in metres, and the colour of the trail is chosen from a list. The window's"
    "words are French.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Balistrophe developers <dev@balistrophe.example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Without the Wayland plug-in a Wayland session runs the program through XWayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)

# The font is loaded at run time, so no library scan can find it; it is always listed.
find_program(BALISTROPHE_DPKG_SHLIBDEPS dpkg-shlibdeps)
mark_as_advanced(BALISTROPHE_DPKG_SHLIBDEPS)
if(BALISTROPHE_DPKG_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
else()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6widgets6, libqt6gui6, libqt6core6, fonts-dejavu-core")
endif()

# Manual page, copyright file and changelog.
add_subdirectory(packaging)

include(CPack)
