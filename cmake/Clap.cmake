# CLAP's C headers (MIT), fetched by scripts/clap-headers.sh from Debian's qtractor source
# package into a cache outside the checkout; the scripts pass the folder. The interface target
# krumb_clap_headers carries them, as system headers, to the CLAP plug-in and the CLAP host.
set(KRUMB_CLAP_INCLUDE_DIR "" CACHE PATH "The folder holding clap/clap.h (scripts/clap-headers.sh prints it)")

set(version_header "${KRUMB_CLAP_INCLUDE_DIR}/clap/version.h")
if(NOT EXISTS "${version_header}")
    message(FATAL_ERROR "CLAP's headers are not at KRUMB_CLAP_INCLUDE_DIR='${KRUMB_CLAP_INCLUDE_DIR}': "
        "configure through the project's scripts, or pass the folder that scripts/clap-headers.sh prints")
endif()

# The client uses CLAP 1's stable extensions as 1.1.6 has them (params, state, audio-ports-config,
# gui, timer-support, posix-fd-support, thread-check, tail, latency, render).
set(version)
foreach(part MAJOR MINOR REVISION)
    file(STRINGS "${version_header}" line REGEX "^#define CLAP_VERSION_${part} [0-9]+")
    string(REGEX REPLACE ".* ([0-9]+).*" "\\1" number "${line}")
    list(APPEND version "${number}")
endforeach()
list(JOIN version "." KRUMB_CLAP_VERSION)
if(KRUMB_CLAP_VERSION VERSION_LESS 1.1.6 OR NOT KRUMB_CLAP_VERSION VERSION_LESS 2)
    message(FATAL_ERROR "CLAP ${KRUMB_CLAP_VERSION} in ${KRUMB_CLAP_INCLUDE_DIR}: the CLAP client needs CLAP 1, 1.1.6 or later")
endif()
message(STATUS "CLAP ${KRUMB_CLAP_VERSION} headers: ${KRUMB_CLAP_INCLUDE_DIR}")

add_library(krumb_clap_headers INTERFACE)
target_include_directories(krumb_clap_headers SYSTEM INTERFACE "${KRUMB_CLAP_INCLUDE_DIR}")
