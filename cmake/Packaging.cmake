# The Debian package, made by CPack from this build tree (scripts/package.sh):
#     cpack -G DEB    ->  krumb_<version>_amd64.deb
# It installs the plug-in into the system folders every Linux host scans (/usr/lib/vst3,
# /usr/lib/lv2 and /usr/lib/clap) and krumb-render with its man page into /usr. Nothing is built for it: it takes
# the bundles and the renderer this tree has already built.

# CPack installs without building: the package takes what the tree holds, and making it does
# not build the tests and benchmarks as well.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(KRUMB_DOCS_DIR ${CMAKE_SOURCE_DIR}/docs)
set(KRUMB_PACKAGE_STAGING ${CMAKE_BINARY_DIR}/package-files)

# The man page, with the project's version written in.
set(KRUMB_MAN_PAGE ${CMAKE_BINARY_DIR}/krumb-render.1)
configure_file(${KRUMB_DOCS_DIR}/krumb-render.1.in ${KRUMB_MAN_PAGE} @ONLY)

# The bundles as the build lays them out; hosts load the shared object inside, which, like any
# installed library, is not executable.
foreach(format IN LISTS KRUMB_PLUGIN_FORMATS)
    string(TOLOWER ${format} folder)
    krumb_bundle_of(${format} bundle)
    install(DIRECTORY "${bundle}"
        DESTINATION lib/${folder}
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
        DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endforeach()

# The CLAP is one module file, in the folder Linux CLAP hosts scan.
krumb_bundle_of(CLAP clap_module)
install(FILES "${clap_module}" DESTINATION lib/clap PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

install(TARGETS krumb-render RUNTIME DESTINATION bin)

# Stripped as Debian strips its binaries (the symbols and the compiler's notes go); CPack's own
# stripping reaches only installed targets, not the bundles' modules.
install(CODE [[
    # execute_process, stopping the install when the command fails.
    function(krumb_install_run)
        execute_process(COMMAND ${ARGN} RESULT_VARIABLE result)
        if(NOT result EQUAL 0)
            message(FATAL_ERROR "${ARGN} failed: ${result}")
        endif()
    endfunction()
]])
# The strip of the architecture built for (a cross-build's own).
install(CODE "set(krumb_strip \"${CMAKE_STRIP}\")")
install(CODE [[
    if(CMAKE_INSTALL_DO_STRIP)
        set(prefix "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
        file(GLOB_RECURSE binaries "${prefix}/lib/vst3/*.so" "${prefix}/lib/lv2/*.so" "${prefix}/lib/clap/*.clap")
        foreach(binary IN LISTS binaries ITEMS "${prefix}/bin/krumb-render")
            krumb_install_run(${krumb_strip} --remove-section=.comment --remove-section=.note --strip-unneeded "${binary}")
        endforeach()
    endif()
]])

# Debian keeps man pages and changelogs compressed, without a time stamp in the gzip header.
install(CODE "
    file(MAKE_DIRECTORY \"${KRUMB_PACKAGE_STAGING}\")
    krumb_install_run(gzip -9nc \"${KRUMB_MAN_PAGE}\" OUTPUT_FILE \"${KRUMB_PACKAGE_STAGING}/krumb-render.1.gz\")
    krumb_install_run(gzip -9nc \"${KRUMB_DOCS_DIR}/changelog\" OUTPUT_FILE \"${KRUMB_PACKAGE_STAGING}/changelog.gz\")
")
install(FILES ${KRUMB_PACKAGE_STAGING}/krumb-render.1.gz DESTINATION share/man/man1)
install(FILES ${KRUMB_DOCS_DIR}/copyright ${KRUMB_PACKAGE_STAGING}/changelog.gz DESTINATION share/doc/krumb)
# The portable build (cmake/linux-portable.cmake) links libpng and zlib statically on purpose,
# and carries the copyright files of every library it compiles in.
if(KRUMB_PORTABLE)
    install(FILES ${KRUMB_DOCS_DIR}/portable.lintian-overrides DESTINATION share/lintian/overrides RENAME krumb
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    install(DIRECTORY ${KRUMB_STATIC_PREFIX}/share/licences/ DESTINATION share/doc/krumb/embedded
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME krumb)
set(CPACK_PACKAGE_VENDOR "Quellbrook Labs")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "glitch repeater audio effect plug-in (VST3, LV2 and CLAP)")
set(CPACK_PACKAGE_DESCRIPTION [[
Krumb records the mono sum of its input into a one-second ring buffer and
keeps replaying the newest stretch of it as short slices, each repeated,
sometimes reversed or pitched, then driven, brightened, mixed and levelled
behind a soft clipper. Nine parameters, nine factory presets, user presets
and a scalable editor with a small robot mascot.
.
This package installs the VST3 plug-in into /usr/lib/vst3, the LV2
plug-in into /usr/lib/lv2 and the CLAP plug-in into /usr/lib/clap, where
hosts such as Ardour, Bitwig Studio, REAPER, Qtractor and Carla find them,
and krumb-render, a command-line tool that renders audio files through the
plug-in.]])
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Quellbrook Labs <packages@quellbrooklabs.com>")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.quellbrooklabs.com")
# Libraries the binaries link: dpkg-shlibdeps reads them from the binaries.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The editor opens the X libraries at run time (JUCE loads them with dlopen, so no tool can read
# them from the binaries) and draws its text with DejaVu Sans when no other sans-serif face of
# JUCE's list is installed. Rendering needs none of them.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libx11-6, libxext6, libxcursor1, libxinerama1, libxrandr2, fonts-dejavu-core")

include(CPack)
