# Prints the build folder that CMakePresets.json gives the configure preset PRESET, so that
# scripts which need a file from a tree (the program, a test tool, a log) take the folder from
# the presets rather than spelling it out.
# Usage: cmake -D PRESET=<name> -P scripts/lib/preset_dir.cmake
cmake_minimum_required(VERSION 3.25)

get_filename_component(source_dir "${CMAKE_CURRENT_LIST_DIR}/../.." ABSOLUTE)
file(READ "${source_dir}/CMakePresets.json" presets)
string(JSON count LENGTH "${presets}" configurePresets)
math(EXPR last "${count} - 1")

# binary_dir(NAME OUT): the preset's binaryDir, or that of the first preset it inherits from.
function(binary_dir name out)
    foreach(i RANGE ${last})
        string(JSON preset GET "${presets}" configurePresets ${i})
        string(JSON preset_name GET "${preset}" name)
        if(NOT preset_name STREQUAL name)
            continue()
        endif()
        string(JSON dir ERROR_VARIABLE no_dir GET "${preset}" binaryDir)
        if(NOT no_dir)
            set(${out} "${dir}" PARENT_SCOPE)
            return()
        endif()
        string(JSON parents ERROR_VARIABLE no_parent GET "${preset}" inherits)
        if(no_parent)
            break()
        endif()
        string(JSON kind TYPE "${preset}" inherits)
        if(kind STREQUAL "ARRAY")
            string(JSON parents GET "${preset}" inherits 0)
        endif()
        binary_dir("${parents}" dir)
        set(${out} "${dir}" PARENT_SCOPE)
        return()
    endforeach()
    set(${out} "" PARENT_SCOPE)
endfunction()

binary_dir("${PRESET}" dir)
if(dir STREQUAL "")
    message(FATAL_ERROR "CMakePresets.json has no configure preset '${PRESET}' with a binaryDir")
endif()
string(REPLACE "\${sourceDir}" "${source_dir}" dir "${dir}")
string(REPLACE "\${presetName}" "${PRESET}" dir "${dir}")
# message() writes to standard error; the folder goes to standard output.
execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${dir}")
