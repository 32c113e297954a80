# What the Windows x86-64 cross-build (cmake/mingw-w64-x86_64.cmake, scripts/build-windows.sh)
# does differently from the Linux build. Included by the top-level CMakeLists.txt.

# The copyright line of the Windows programs' version resources (renderer, installer, uninstaller).
set(KRUMB_COPYRIGHT "Copyright (C) 2026 Quellbrook Labs. Licensed under the GNU GPL 3.0.")

# Built programs run under Wine in a prefix of the build tree's own, never the user's ~/.wine.
set(KRUMB_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
set(KRUMB_WINE_RUN ${CMAKE_BINARY_DIR}/wine-run)
file(WRITE ${KRUMB_WINE_RUN} "#!/bin/sh
# Runs a Windows program under Wine in this build tree's prefix, without Wine's debug output
# or its offers to install Mono and Gecko.
export WINEPREFIX='${KRUMB_WINE_PREFIX}' WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml='
exec wine \"$@\"
")
file(CHMOD ${KRUMB_WINE_RUN} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${KRUMB_WINE_RUN})

# krumb_version_resource(<target> <description> <name>): a version resource for one of the
# Windows programs, as Explorer's Properties > Details shows it.
function(krumb_version_resource target description name)
    set(KRUMB_RC_DESCRIPTION ${description})
    set(KRUMB_RC_NAME ${name})
    configure_file(${CMAKE_SOURCE_DIR}/cmake/VersionResource.rc.in ${CMAKE_CURRENT_BINARY_DIR}/${name}-version.rc @ONLY)
    target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${name}-version.rc)
endfunction()

# The module: the codec libraries (a DLL resolves every symbol when linked) and a version
# resource. The installer packs the VST3 bundle, the CLAP, the renderer and Uninstall.exe, a small program
# that carries the uninstaller, an NSIS program of its own built first.
function(krumb_windows_module_settings)
    target_link_libraries(Krumb PUBLIC krumb_codecs)
    # JUCE 7.0.5 gives the version resource only to apps and has no public function for a
    # plug-in's. Its internal helper, called here alone, writes the resource with juceaide from
    # the plug-in's name, vendor and version, exactly as JUCE does for an app.
    _juce_add_resources_rc(Krumb Krumb_VST3)

    find_program(KRUMB_MAKENSIS makensis REQUIRED)
    set(installer ${CMAKE_SOURCE_DIR}/plugin/installer)
    set(KRUMB_UNINSTALLER_WORKER ${CMAKE_BINARY_DIR}/installer/KrumbUninstall.exe)
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/installer)
    add_custom_command(OUTPUT ${KRUMB_UNINSTALLER_WORKER}
        COMMAND ${KRUMB_MAKENSIS} -V2 -DVERSION=${PROJECT_VERSION} "-DCOPYRIGHT=${KRUMB_COPYRIGHT}" "-DOUTFILE=${KRUMB_UNINSTALLER_WORKER}" ${installer}/KrumbUninstall.nsi
        DEPENDS ${installer}/KrumbUninstall.nsi ${installer}/Krumb.nsh
        VERBATIM)

    add_executable(krumb-uninstall WIN32 ${installer}/UninstallLauncher.cpp)
    set_target_properties(krumb-uninstall PROPERTIES OUTPUT_NAME Uninstall RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/installer)
    target_link_options(krumb-uninstall PRIVATE -municode)
    execute_process(COMMAND ${KRUMB_MAKENSIS} -HDRINFO OUTPUT_VARIABLE header_info)
    string(REGEX MATCH "NSISDIR=[^,\n]+" nsis_dir "${header_info}")
    string(REPLACE "NSISDIR=" "" KRUMB_NSIS_DIR "${nsis_dir}")
    set(KRUMB_INSTALLER_SOURCES ${installer})
    configure_file(${installer}/Uninstall.rc.in ${CMAKE_BINARY_DIR}/installer/Uninstall.rc @ONLY)
    target_sources(krumb-uninstall PRIVATE ${CMAKE_BINARY_DIR}/installer/Uninstall.rc)
    set_source_files_properties(${CMAKE_BINARY_DIR}/installer/Uninstall.rc PROPERTIES
        OBJECT_DEPENDS "${KRUMB_UNINSTALLER_WORKER};${installer}/Uninstall.manifest")
    krumb_version_resource(krumb-uninstall "Krumb ${PROJECT_VERSION} Uninstall" Uninstall)

    set(setup ${CMAKE_BINARY_DIR}/KrumbSetup-${PROJECT_VERSION}.exe)
    add_custom_command(OUTPUT ${setup}
        COMMAND ${KRUMB_MAKENSIS} -V2 -DVERSION=${PROJECT_VERSION} "-DCOPYRIGHT=${KRUMB_COPYRIGHT}"
            "-DBUNDLE=$<GENEX_EVAL:$<TARGET_PROPERTY:Krumb_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>"
            "-DCLAP=$<TARGET_FILE:Krumb_CLAP>"
            "-DRENDERER=$<TARGET_FILE:krumb-render>" "-DUNINSTALLER=$<TARGET_FILE:krumb-uninstall>" "-DLICENSE=${CMAKE_SOURCE_DIR}/LICENSE"
            "-DOUTFILE=${setup}" ${installer}/KrumbSetup.nsi
        DEPENDS Krumb_VST3 Krumb_CLAP krumb-render krumb-uninstall ${installer}/KrumbSetup.nsi ${installer}/Krumb.nsh
        VERBATIM)
    add_custom_target(krumb_installer DEPENDS ${setup})
endfunction()
