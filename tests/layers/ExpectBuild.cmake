# cmake -D BUILD_DIR=<dir> -D TARGET=<target> -D OUTCOME=FAILS|BUILDS [-D EXPECTED=<regex>]
#       -P ExpectBuild.cmake
# Builds one target of the build tree. FAILS: the build must fail, and its output must match
# EXPECTED. BUILDS: the build must succeed.
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${BUILD_DIR}" --target "${TARGET}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(OUTCOME STREQUAL "BUILDS")
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${TARGET} should build, but:\n${output}")
    endif()
    return()
endif()
if(result EQUAL 0)
    message(FATAL_ERROR "${TARGET} built, but it breaks the layers and should not:\n${output}")
endif()
if(NOT output MATCHES "${EXPECTED}")
    message(FATAL_ERROR "${TARGET} failed, but not with the expected message\n"
                        "  ${EXPECTED}\n${output}")
endif()
message(STATUS "${TARGET} fails as it should:\n${output}")
