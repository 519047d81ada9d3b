# Removes what `cmake --install` put in place, as install_manifest.txt in the build tree lists it.
# Run through the `uninstall` target: cmake --build <build> --target uninstall (with the same
# DESTDIR as the install, if one was used; through sudo for a system prefix).
#
# Only the listed files go, and then the folders that only Stamplet uses (its library folder,
# its documentation folder, the GNOME Shell extension) once they are empty; shared folders such
# as share/icons/hicolor stay, since other programs install there too.
cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED STAMPLET_INSTALL_MANIFEST)
    message(FATAL_ERROR "STAMPLET_INSTALL_MANIFEST is not set")
endif()
if(NOT EXISTS "${STAMPLET_INSTALL_MANIFEST}")
    message(FATAL_ERROR "Nothing to uninstall: ${STAMPLET_INSTALL_MANIFEST} does not exist "
        "(it is written by cmake --install)")
endif()

file(STRINGS "${STAMPLET_INSTALL_MANIFEST}" installed_files)
set(own_dirs "")
set(failed 0)
foreach(installed IN LISTS installed_files)
    set(path "$ENV{DESTDIR}${installed}")
    if(IS_SYMLINK "${path}" OR EXISTS "${path}")
        message(STATUS "Removing ${path}")
        file(REMOVE "${path}")
        if(IS_SYMLINK "${path}" OR EXISTS "${path}")
            message(WARNING "Could not remove ${path}")
            set(failed 1)
        endif()
    else()
        message(STATUS "Already gone: ${path}")
    endif()
    # Remember the folder named after Stamplet that holds this file, and the folders between the
    # two (translations/, the extension's locale/de/LC_MESSAGES/), looking no higher than the
    # prefix's bin/, lib/ or share/: the prefix's own folders (an /opt/stamplet-1.0 prefix, say)
    # are the user's, and so is the DESTDIR, whose name is not looked at.
    get_filename_component(dir "${installed}" DIRECTORY)
    set(between "")
    get_filename_component(parent "${dir}" DIRECTORY)
    while(NOT dir STREQUAL parent AND NOT dir MATCHES "/(bin|lib[^/]*|share)$")
        list(APPEND between "$ENV{DESTDIR}${dir}")
        if(dir MATCHES "/stamplet[^/]*$")
            list(APPEND own_dirs ${between})
            break()
        endif()
        set(dir "${parent}")
        get_filename_component(parent "${dir}" DIRECTORY)
    endwhile()
endforeach()

# Deepest first, so that a folder is empty by the time it is looked at.
list(REMOVE_DUPLICATES own_dirs)
list(SORT own_dirs ORDER DESCENDING)
foreach(dir IN LISTS own_dirs)
    file(GLOB left "${dir}/*" "${dir}/.*")
    if(IS_DIRECTORY "${dir}" AND NOT left)
        file(REMOVE_RECURSE "${dir}")
    endif()
endforeach()

if(failed)
    message(FATAL_ERROR "Some files could not be removed (see above); run the uninstall with "
        "the rights the install had, e.g. through sudo")
endif()
