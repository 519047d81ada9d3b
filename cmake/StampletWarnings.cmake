# Warnings shared by every target of the project.
add_library(stamplet_warnings INTERFACE)
target_compile_options(stamplet_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion
    -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual -Wnull-dereference
    -Wimplicit-fallthrough)
if(STAMPLET_WERROR)
    target_compile_options(stamplet_warnings INTERFACE -Werror)
endif()
