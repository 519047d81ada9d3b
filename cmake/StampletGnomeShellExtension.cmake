# Stamplet's GNOME Shell extension: Stamplet's item in the top bar, and the mouse presses and
# releases in a GNOME Wayland session. It comes in two forms with the same UUID, and a shell loads
# only one of them; both are made here, into the build tree, from one body:
#
#   gnome-shell-extension/legacy/<uuid>/    GNOME Shell 43 and 44 (`imports.*`, `init()`)
#   gnome-shell-extension/modules/<uuid>/   GNOME Shell 45 and later (ES modules)
#
# each an extension.js joined from data/gnome-shell-extension/<form>-head.js, body.js and
# <form>-tail.js, and a metadata.json from metadata.json.in with the form's shell versions.
#
# STAMPLET_GNOME_SHELL_EXTENSION picks the one to install: `legacy`, `modules`, or `auto` (the
# default), which goes by the GNOME Shell the package is built for: the installed `gnome-shell`,
# else the version apt would install on this machine (a build chroot has the distribution's
# package lists but seldom the shell itself), else `modules`, the form of every GNOME since 2023.
include_guard(GLOBAL)

set(STAMPLET_GNOME_SHELL_EXTENSION "auto" CACHE STRING
    "Form of the GNOME Shell extension to install: auto, legacy (GNOME 43/44) or modules (45+)")
set_property(CACHE STAMPLET_GNOME_SHELL_EXTENSION PROPERTY STRINGS auto legacy modules)

set(STAMPLET_GNOME_EXTENSION_UUID "stamplet-pointer@stamplet.github.io")

# Sets `out` to the major version of the GNOME Shell this build is for, and `source` to where
# that came from; both empty when nothing tells.
function(stamplet_target_gnome_shell_major out source)
    set(major "")
    set(from "")
    find_program(STAMPLET_GNOME_SHELL_PROGRAM gnome-shell)
    find_program(STAMPLET_APT_CACHE_PROGRAM apt-cache)
    mark_as_advanced(STAMPLET_GNOME_SHELL_PROGRAM STAMPLET_APT_CACHE_PROGRAM)
    if(STAMPLET_GNOME_SHELL_PROGRAM)
        # "GNOME Shell 43.9"
        execute_process(COMMAND "${STAMPLET_GNOME_SHELL_PROGRAM}" --version
            OUTPUT_VARIABLE text ERROR_QUIET TIMEOUT 20 RESULT_VARIABLE status)
        if(status EQUAL 0 AND text MATCHES "GNOME Shell ([0-9]+)")
            set(major "${CMAKE_MATCH_1}")
            set(from "the installed gnome-shell")
        endif()
    endif()
    if(major STREQUAL "" AND STAMPLET_APT_CACHE_PROGRAM)
        # "Version: 43.9-0+deb12u2", or with an epoch: "Version: 1:46.0-1"
        execute_process(COMMAND "${STAMPLET_APT_CACHE_PROGRAM}" show --no-all-versions gnome-shell
            OUTPUT_VARIABLE text ERROR_QUIET TIMEOUT 20 RESULT_VARIABLE status)
        if(status EQUAL 0 AND text MATCHES "\nVersion: ([0-9]+:)?([0-9]+)")
            set(major "${CMAKE_MATCH_2}")
            set(from "the gnome-shell package apt offers")
        endif()
    endif()
    set(${out} "${major}" PARENT_SCOPE)
    set(${source} "${from}" PARENT_SCOPE)
endfunction()

set(STAMPLET_GNOME_EXTENSION_FORM "${STAMPLET_GNOME_SHELL_EXTENSION}")
if(STAMPLET_GNOME_EXTENSION_FORM STREQUAL "auto")
    stamplet_target_gnome_shell_major(shell_major shell_source)
    if(shell_major STREQUAL "")
        set(STAMPLET_GNOME_EXTENSION_FORM "modules")
        set(reason "no gnome-shell installed or offered by apt")
    elseif(shell_major LESS 45)
        set(STAMPLET_GNOME_EXTENSION_FORM "legacy")
        set(reason "GNOME Shell ${shell_major}, from ${shell_source}")
    else()
        set(STAMPLET_GNOME_EXTENSION_FORM "modules")
        set(reason "GNOME Shell ${shell_major}, from ${shell_source}")
    endif()
    message(STATUS "GNOME Shell extension: the ${STAMPLET_GNOME_EXTENSION_FORM} form (${reason}; "
                   "-DSTAMPLET_GNOME_SHELL_EXTENSION=legacy|modules chooses)")
elseif(NOT STAMPLET_GNOME_EXTENSION_FORM MATCHES "^(legacy|modules)$")
    message(FATAL_ERROR "STAMPLET_GNOME_SHELL_EXTENSION is auto, legacy or modules, "
                        "not '${STAMPLET_GNOME_SHELL_EXTENSION}'")
endif()

set(STAMPLET_GNOME_EXTENSION_SOURCE "${PROJECT_SOURCE_DIR}/data/gnome-shell-extension")
set(STAMPLET_GNOME_EXTENSION_FORMS "${PROJECT_BINARY_DIR}/gnome-shell-extension")

# Writes one form into the build tree, at configure time; a change of any of its parts configures
# again, so the forms in the tree always follow the sources.
function(stamplet_make_gnome_extension_form form shell_versions)
    set(parts
        "${STAMPLET_GNOME_EXTENSION_SOURCE}/${form}-head.js"
        "${STAMPLET_GNOME_EXTENSION_SOURCE}/body.js"
        "${STAMPLET_GNOME_EXTENSION_SOURCE}/${form}-tail.js")
    set(dir "${STAMPLET_GNOME_EXTENSION_FORMS}/${form}/${STAMPLET_GNOME_EXTENSION_UUID}")
    set(joined "")
    foreach(part IN LISTS parts)
        file(READ "${part}" text)
        string(APPEND joined "${text}")
    endforeach()
    # Written aside and copied only when different, so that an unchanged form keeps its time.
    file(WRITE "${dir}/extension.js.new" "${joined}")
    file(COPY_FILE "${dir}/extension.js.new" "${dir}/extension.js" ONLY_IF_DIFFERENT)
    file(REMOVE "${dir}/extension.js.new")
    set(SHELL_VERSIONS "${shell_versions}")
    configure_file("${STAMPLET_GNOME_EXTENSION_SOURCE}/metadata.json.in" "${dir}/metadata.json"
        @ONLY)
    set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
        ${parts})
endfunction()

stamplet_make_gnome_extension_form(legacy [["43", "44"]])
stamplet_make_gnome_extension_form(modules [["45", "46", "47", "48", "49"]])

set(STAMPLET_GNOME_EXTENSION_DIR
    "${STAMPLET_GNOME_EXTENSION_FORMS}/${STAMPLET_GNOME_EXTENSION_FORM}/${STAMPLET_GNOME_EXTENSION_UUID}")

# Installed for every user of the machine; each user enables it once with
# `gnome-extensions enable stamplet-pointer@stamplet.github.io`.
install(DIRECTORY "${STAMPLET_GNOME_EXTENSION_DIR}"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/gnome-shell/extensions")

# Its texts in the program's languages, through gettext as GNOME Shell extensions have them: the
# catalogues in data/gnome-shell-extension/po/ (both forms share them), compiled into the
# extension's own locale/ folder, where the gettext-domain of its metadata.json is looked up.
find_program(STAMPLET_MSGFMT msgfmt)
mark_as_advanced(STAMPLET_MSGFMT)
if(NOT STAMPLET_MSGFMT)
    message(FATAL_ERROR "msgfmt compiles the GNOME Shell extension's catalogues: apt-get install gettext")
endif()
set(STAMPLET_GNOME_EXTENSION_LOCALE "${PROJECT_BINARY_DIR}/gnome-shell-extension/locale")
set(extension_catalogues "")
foreach(language IN LISTS STAMPLET_LANGUAGES)
    set(po "${PROJECT_SOURCE_DIR}/data/gnome-shell-extension/po/${language}.po")
    set(mo "${STAMPLET_GNOME_EXTENSION_LOCALE}/${language}/LC_MESSAGES/${STAMPLET_GNOME_EXTENSION_UUID}.mo")
    add_custom_command(OUTPUT "${mo}"
        COMMAND "${CMAKE_COMMAND}" -E make_directory "${STAMPLET_GNOME_EXTENSION_LOCALE}/${language}/LC_MESSAGES"
        COMMAND "${STAMPLET_MSGFMT}" --check --output-file=${mo} ${po}
        DEPENDS "${po}"
        COMMENT "Compiling the GNOME Shell extension's ${language} catalogue"
        VERBATIM)
    list(APPEND extension_catalogues "${mo}")
endforeach()
add_custom_target(stamplet_gnome_extension_catalogues ALL DEPENDS ${extension_catalogues})
install(DIRECTORY "${STAMPLET_GNOME_EXTENSION_LOCALE}"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/gnome-shell/extensions/${STAMPLET_GNOME_EXTENSION_UUID}")

# Both forms' metadata, the form chosen here against the installed shell, and each form run by
# GJS against a stand-in for the shell (skipped without gjs, jq or dbus-daemon).
if(BUILD_TESTING AND STAMPLET_BUILD_TESTS)
    add_test(NAME extension.test_extension
        COMMAND bash "${PROJECT_SOURCE_DIR}/tests/gnome-extension/test_extension.sh")
    set_tests_properties(extension.test_extension PROPERTIES
        LABELS unit
        TIMEOUT 180
        SKIP_RETURN_CODE 77
        ENVIRONMENT "STAMPLET_SOURCE_DIR=${PROJECT_SOURCE_DIR};STAMPLET_GNOME_EXTENSION_FORMS=${STAMPLET_GNOME_EXTENSION_FORMS};STAMPLET_GNOME_EXTENSION_FORM=${STAMPLET_GNOME_EXTENSION_FORM}")
endif()
