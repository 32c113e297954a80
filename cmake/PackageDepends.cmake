# Read by CPack as it starts (CPACK_PROJECT_CONFIG_FILE, see cmake/Packaging.cmake): the Debian
# package's Depends, from the libraries its binaries link, as dpkg-shlibdeps finds them. The
# binaries are the build tree's, which the package takes as they are (stripping keeps what they link).
file(STRINGS "${CPACK_KRUMB_PACKAGE_BINARIES}" binaries)

# dpkg-shlibdeps runs in a source tree: an empty debian/control stands for one.
file(REMOVE_RECURSE "${CPACK_KRUMB_SHLIBDEPS_DIR}")
file(WRITE "${CPACK_KRUMB_SHLIBDEPS_DIR}/debian/control" "")
execute_process(COMMAND dpkg-shlibdeps -O ${binaries}
    WORKING_DIRECTORY "${CPACK_KRUMB_SHLIBDEPS_DIR}"
    OUTPUT_VARIABLE substitution ERROR_VARIABLE errors RESULT_VARIABLE result
    OUTPUT_STRIP_TRAILING_WHITESPACE)
file(REMOVE_RECURSE "${CPACK_KRUMB_SHLIBDEPS_DIR}")
if(NOT result EQUAL 0 OR NOT substitution MATCHES "^shlibs:Depends=")
    message(FATAL_ERROR "dpkg-shlibdeps ${binaries} failed (${result}): ${errors}")
endif()
string(REGEX REPLACE "^shlibs:Depends=" "" CPACK_DEBIAN_PACKAGE_DEPENDS "${substitution}")
