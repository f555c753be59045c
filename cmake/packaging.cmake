# Debian package of the installed program: `cpack` in the build folder writes balistrophe_*.deb.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME balistrophe)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Balistrophe developers")
set(CPACK_PACKAGE_CONTACT "Balistrophe developers <dev@balistrophe.example.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL "${PROJECT_HOMEPAGE_URL}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Tir Balistrophe : le vol d'un projectile, dessiné pas à pas")
# The long description keeps to Debian's 80 columns: each line here is one line of it.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Balistrophe montre le vol d'un projectile lancé sur la Terre ou sur la Lune,"
    "avec ou sans la résistance de l'air, et le dessine pas à pas à dix pixels par"
    "mètre pendant que deux repères suivent sa distance et sa hauteur."
    "Une cible de largeur aléatoire peut être placée au sol : un tir qui y retombe"
    "est salué d'un message. Le pointeur indique la position en mètres au-dessus de"
    "la zone de dessin, et la couleur du tracé se choisit dans une liste.")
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
