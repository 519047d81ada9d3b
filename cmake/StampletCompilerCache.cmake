# Compiles through ccache when asked for and installed. The presets in CMakePresets.json ask for
# it, so that a second tree, a fresh clone or CI on the same machine recompiles only what
# changed. Off by default: a packager's plain build neither needs nor uses ccache, and a
# launcher given on the command line or in the environment (CMAKE_CXX_COMPILER_LAUNCHER) wins.
option(STAMPLET_CCACHE "Compile through ccache when it is installed" OFF)
if(STAMPLET_CCACHE)
    find_program(STAMPLET_CCACHE_PROGRAM ccache)
    if(NOT STAMPLET_CCACHE_PROGRAM)
        message(STATUS "ccache not found: compiling without a compiler cache")
    else()
        foreach(language IN ITEMS C CXX)
            if(NOT CMAKE_${language}_COMPILER_LAUNCHER AND
               NOT DEFINED ENV{CMAKE_${language}_COMPILER_LAUNCHER})
                set(CMAKE_${language}_COMPILER_LAUNCHER "${STAMPLET_CCACHE_PROGRAM}")
            endif()
        endforeach()
    endif()
endif()
