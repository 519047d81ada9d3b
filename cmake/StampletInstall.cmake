# Install rules and the Debian package.
#
#   cmake --install <build> [--prefix /usr]   installs the program like any desktop program
#   cpack --config <build>/CPackConfig.cmake  makes stamplet_<version>_amd64.deb
#
# Everything lands under the prefix: the binary, the launcher entry, the icon in the hicolor
# theme, the AppStream metainfo, the man page, the copyright file and the catalogues of the
# program's texts (translations/CMakeLists.txt). No maintainer scripts are
# needed: Debian's hicolor-icon-theme, desktop-file-utils and man-db refresh their caches
# through dpkg triggers on the directories these files go to.
include_guard(GLOBAL)

set(STAMPLET_DATA_DIR "${PROJECT_SOURCE_DIR}/data")

# Packages want every directory 0755 and every file 0644 (or 0755), whatever the umask of the
# machine that builds them.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS stamplet RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
# The tray program, loaded by the binary (see src/app/CMakeLists.txt). A private library:
# no SONAME, not on the linker's path, and mode 0644 as Debian wants for shared libraries.
install(TARGETS stamplet_tray LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}/stamplet"
    PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

# The desktop entry is named after the program (`stamplet.desktop`), matching the desktop file
# name the program announces and its WM_CLASS, so launchers tie its windows to this entry.
install(FILES "${STAMPLET_DATA_DIR}/stamplet.desktop"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")

# AppStream wants the file named after the component id; the id is the reverse-DNS app id and
# the metainfo names `stamplet.desktop` as its launchable.
install(FILES "${STAMPLET_DATA_DIR}/stamplet.metainfo.xml"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo"
    RENAME "${STAMPLET_APP_ID}.metainfo.xml")

# The icons, as the hicolor tree in data/icons/hicolor: the launcher icon and the panel icons the
# StatusNotifierItem names, each as SVG plus the PNG sizes that panels and menus ask for. The
# panel icons are one-colour symbolic clocks, visible on light and dark panels alike; the dotted
# and the checked forms show a ready value and a copy on panels without a text label. GTK panels
# load SVG only through gdk-pixbuf's SVG loader, which a minimal install lacks, so the PNGs are
# what they draw there. The PNGs are rendered by scripts/icons/render.sh and committed, so the
# build needs no rasteriser.
install(DIRECTORY "${STAMPLET_DATA_DIR}/icons/hicolor"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/icons"
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
    FILES_MATCHING PATTERN "*.svg" PATTERN "*.png")

# The man page, compressed as Debian installs man pages. `-n` leaves the name and time out of
# the gzip header so that the package is the same from one build to the next.
set(STAMPLET_MAN_SOURCE "${STAMPLET_DATA_DIR}/stamplet.1")
set(STAMPLET_MAN_GZ "${CMAKE_CURRENT_BINARY_DIR}/man/stamplet.1.gz")
add_custom_command(
    OUTPUT "${STAMPLET_MAN_GZ}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_CURRENT_BINARY_DIR}/man"
    COMMAND "${CMAKE_COMMAND}" -E copy "${STAMPLET_MAN_SOURCE}" "${CMAKE_CURRENT_BINARY_DIR}/man/stamplet.1"
    COMMAND gzip -9 -n -f "${CMAKE_CURRENT_BINARY_DIR}/man/stamplet.1"
    DEPENDS "${STAMPLET_MAN_SOURCE}"
    COMMENT "Compressing the stamplet(1) man page"
    VERBATIM)
add_custom_target(stamplet_man ALL DEPENDS "${STAMPLET_MAN_GZ}")
install(FILES "${STAMPLET_MAN_GZ}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")

# Debian keeps a package's licence in /usr/share/doc/<package>/copyright; the directory is named
# after the package, not after the CMake project.
install(FILES "${STAMPLET_DATA_DIR}/copyright" DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/stamplet")

# The companion GNOME Shell extension, in the form the GNOME Shell of the target loads.
include(StampletGnomeShellExtension)

# `cmake --build <build> --target uninstall` removes what `cmake --install` installed from this
# tree, as its install_manifest.txt lists it (DESTDIR as for the install).
add_custom_target(uninstall
    COMMAND "${CMAKE_COMMAND}" "-DSTAMPLET_INSTALL_MANIFEST=${PROJECT_BINARY_DIR}/install_manifest.txt"
        -P "${PROJECT_SOURCE_DIR}/cmake/StampletUninstall.cmake"
    COMMENT "Removing the files cmake --install installed"
    VERBATIM)

# ---- Debian package -------------------------------------------------------------------------
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "stamplet")
set(CPACK_PACKAGE_VENDOR "The Stamplet developers")
set(CPACK_PACKAGE_CONTACT "The Stamplet developers <stamplet@example.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_NAME "stamplet")
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION "utils")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PROJECT_HOMEPAGE_URL}")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# CPack takes the synopsis from the summary above and indents this as the extended description.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Stamplet watches the clipboard. When newly copied text is a Unix time (seconds,
milliseconds or microseconds), a ULID, a UUID of version 1, 6 or 7, a 24-digit
hexadecimal object id or a Snowflake id, its tray item shows the instant as
ISO-8601 text in UTC, such as 2023-11-14T22:13:20Z, or in a time zone chosen
in its settings. A left click copies that text; its menu copies the value as
Unix seconds, milliseconds or an HTTP date, and the current time. Selecting
such a value with the mouse in any application shows the same text in a small
pill next to the pointer.
.
The same decoding is available on the command line: stamplet decode; and the
other way, from ISO-8601 text to Unix time: stamplet encode.")

# dpkg-shlibdeps reads the binary's ELF dependencies and turns them into versioned Depends on
# the Qt 6, X11 and C++ runtime packages, so nothing of that is listed by hand here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What dpkg-shlibdeps cannot see: Qt loads the SVG icon engine and image format as plugins at
# run time (libqsvgicon.so, libqsvg.so, both in libqt6svg6), and the program draws its tray
# pixels, menu and window icons from SVG. Without them the tray item has no icon. The X11
# platform plugin (libqxcb.so) needs no entry: on Debian 12 it ships in libqt6gui6, which the
# binary links against directly. Panels look the icons up by name in the hicolor theme, whose
# folders hicolor-icon-theme's index lists; they find a PNG there in every size, so they need no
# SVG loader (librsvg2-common) to draw them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6, hicolor-icon-theme")
# Local times name the user's zone from the system's zone database; without it they are UTC. Qt's
# own catalogues translate the buttons of its font and colour dialogs; without them those stay
# English while the program's own texts follow the user's language.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "tzdata, qt6-translations-l10n")
# The StatusNotifierItem label needs a host for it; GNOME Shell has none without this extension.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "gnome-shell-extension-appindicator")

include(CPack)

# ---- Uninstall test -------------------------------------------------------------------------
# Installs this tree into a scratch DESTDIR and runs the uninstall target on it; it changes
# nothing outside the build tree, so a plain `ctest` runs it.
if(BUILD_TESTING AND STAMPLET_BUILD_TESTS)
    add_test(NAME install.test_uninstall
        COMMAND bash "${PROJECT_SOURCE_DIR}/tests/install/test_uninstall.sh" "${PROJECT_BINARY_DIR}")
    set_tests_properties(install.test_uninstall PROPERTIES
        LABELS install
        TIMEOUT 120
        SKIP_RETURN_CODE 77
        RUN_SERIAL ON)
endif()

# ---- Install test ---------------------------------------------------------------------------
# Builds the package from a Release tree of its own (never from this tree, which may carry the
# sanitizers), checks it with dpkg-deb, installs it and runs the installed program. It compiles
# the whole program, so it asks CTest for both cores rather than racing the timing-sensitive
# end-to-end tests. As root it installs the package with apt-get and purges it again, so it is
# registered only with STAMPLET_INSTALL_TEST=ON: a plain `ctest` leaves the machine as it is.
# The package tree uses this tree's generator; a tool the test needs that is missing skips it.
if(BUILD_TESTING AND STAMPLET_BUILD_TESTS AND STAMPLET_INSTALL_TEST)
    add_test(NAME install.test_package
        COMMAND bash "${PROJECT_SOURCE_DIR}/tests/install/test_package.sh")
    set_tests_properties(install.test_package PROPERTIES
        LABELS install
        TIMEOUT 1500
        PROCESSORS 2
        SKIP_RETURN_CODE 77
        ENVIRONMENT "STAMPLET_SOURCE_DIR=${PROJECT_SOURCE_DIR};STAMPLET_BUILD_DIR=${PROJECT_BINARY_DIR};STAMPLET_PKG_GENERATOR=${CMAKE_GENERATOR}")
endif()
