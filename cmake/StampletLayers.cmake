# The layers of src/ as targets. Each layer (and each backend) is one target whose link line says
# what it knows of, and the build holds its #includes to that line in two ways:
#   - include roots: a folder of src/ is on a target's include path only through a link to the
#     layer that owns it. Each layer has a folder of its own in the build tree
#     (layers/<target>/) with a link to its folder of src/, or to each of its headers where two
#     targets share a folder, and that root is the only include path it gives to its users.
#   - an include check, run as part of the layer's build before any of its sources compile: the
#     system's headers are on every include path, so each #include of the layer's own files is
#     compared with what its link line allows, and a wrong one fails the build with the file, the
#     line and the rule. It runs again only when one of those files changes.
#
# What a link allows (cmake/StampletCheckIncludes.cmake decides):
#   a layer of src/      its headers, spelled from src/ ("platform/qt/QtScheduler.h")
#   stamplet_posix       also the C library's headers (<unistd.h>, <sys/socket.h>)
#   Qt6::<module>        Qt's headers (<QString>; <QDBus...> only with Qt6::DBus)
#   X11::<library>       <X11/...> and <xcb/...>
#   wayland-client       <wayland-client.h>; the protocol code's "<protocol>-client.h"
# and every layer may include the C++ standard library and its own headers.

set(STAMPLET_LAYER_ROOTS "${PROJECT_BINARY_DIR}/layers")
set(STAMPLET_LAYER_RULES "${STAMPLET_LAYER_ROOTS}/rules.cmake")
set(STAMPLET_CHECK_INCLUDES "${CMAKE_CURRENT_LIST_DIR}/StampletCheckIncludes.cmake")
set_property(GLOBAL PROPERTY STAMPLET_LAYERS "")

# stamplet_add_layer(<target> STATIC|SHARED|EXECUTABLE FOLDER <folder under src/>
#                    [SOURCES <file>...] [HEADERS <file>...])
# Makes the target of one layer. Without SOURCES and HEADERS the layer is its whole folder (every
# .cpp and .h in it and below it); with them, only those files of the folder, which it shares
# with another target. Link it with target_link_libraries as usual: that line is what the
# layer's files may include.
function(stamplet_add_layer target kind)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "FOLDER" "SOURCES;HEADERS")
    set(folder "${PROJECT_SOURCE_DIR}/src/${arg_FOLDER}")
    set(root "${STAMPLET_LAYER_ROOTS}/${target}")
    file(REMOVE_RECURSE "${root}")
    if(NOT arg_SOURCES AND NOT arg_HEADERS)
        file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${folder}/*.cpp")
        file(GLOB_RECURSE headers CONFIGURE_DEPENDS "${folder}/*.h")
        set(exports "${arg_FOLDER}/")
        get_filename_component(parent "${root}/${arg_FOLDER}" DIRECTORY)
        file(MAKE_DIRECTORY "${parent}")
        file(CREATE_LINK "${folder}" "${root}/${arg_FOLDER}" SYMBOLIC)
    else()
        list(TRANSFORM arg_SOURCES PREPEND "${folder}/" OUTPUT_VARIABLE sources)
        list(TRANSFORM arg_HEADERS PREPEND "${folder}/" OUTPUT_VARIABLE headers)
        list(TRANSFORM arg_HEADERS PREPEND "${arg_FOLDER}/" OUTPUT_VARIABLE exports)
        file(MAKE_DIRECTORY "${root}/${arg_FOLDER}")
        foreach(header IN LISTS arg_HEADERS)
            file(CREATE_LINK "${folder}/${header}" "${root}/${arg_FOLDER}/${header}" SYMBOLIC)
        endforeach()
    endif()

    if(kind STREQUAL "EXECUTABLE")
        add_executable(${target} ${sources} ${headers})
        target_include_directories(${target} PRIVATE "${root}")
    else()
        add_library(${target} ${kind} ${sources} ${headers})
        target_include_directories(${target} PUBLIC "${root}")
    endif()
    target_compile_features(${target} PUBLIC cxx_std_20)
    target_link_libraries(${target} PRIVATE stamplet_warnings)
    set_property(GLOBAL APPEND PROPERTY STAMPLET_LAYERS ${target})
    set_property(TARGET ${target} PROPERTY STAMPLET_LAYER_EXPORTS "${exports}")
    stamplet_check_includes(${target} AS ${target} FILES ${sources} ${headers})
endfunction()

# stamplet_check_includes(<target> AS <layer> FILES <file>...)
# Checks the #includes of the files against the link line of <layer> before <target> compiles.
function(stamplet_check_includes target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "AS" "FILES")
    set(file_list "${CMAKE_CURRENT_BINARY_DIR}/${target}.include-check-files")
    set(stamp "${CMAKE_CURRENT_BINARY_DIR}/${target}.include-check")
    list(JOIN arg_FILES "\n" lines)
    # Rewritten only when the list changes, so that a new configure runs no check again.
    file(CONFIGURE OUTPUT "${file_list}" CONTENT "${lines}\n" @ONLY)
    add_custom_command(OUTPUT "${stamp}"
        COMMAND "${CMAKE_COMMAND}" -D "LAYER=${arg_AS}" -D "RULES=${STAMPLET_LAYER_RULES}"
                -D "FILES=${file_list}" -D "SOURCE_DIR=${PROJECT_SOURCE_DIR}" -D "STAMP=${stamp}"
                -P "${STAMPLET_CHECK_INCLUDES}"
        DEPENDS ${arg_FILES} "${file_list}" "${STAMPLET_LAYER_RULES}" "${STAMPLET_CHECK_INCLUDES}"
        COMMENT "Checking the includes of ${target}"
        VERBATIM)
    target_sources(${target} PRIVATE "${stamp}")
endfunction()

# Writes what each layer exports and links, for the include checks; after the last layer.
function(stamplet_write_layer_rules)
    get_property(layers GLOBAL PROPERTY STAMPLET_LAYERS)
    set(content "# Generated: each layer's own headers and its link line.\n")
    foreach(layer IN LISTS layers)
        get_target_property(exports ${layer} STAMPLET_LAYER_EXPORTS)
        string(APPEND content "set(\"STAMPLET_EXPORTS_${layer}\" \"${exports}\")\n"
            "set(\"STAMPLET_LINKS_${layer}\" \"$<TARGET_PROPERTY:${layer},LINK_LIBRARIES>\")\n")
    endforeach()
    file(GENERATE OUTPUT "${STAMPLET_LAYER_RULES}" CONTENT "${content}")
endfunction()
