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

# The module: the codec libraries (a DLL resolves every symbol when linked) and a version
# resource. The installer packs the bundle, the renderer and the uninstaller, a program of its
# own built first.
function(krumb_windows_module_settings)
    target_link_libraries(Krumb PUBLIC krumb_codecs)
    # JUCE 7.0.5 gives the version resource only to apps and has no public function for a
    # plug-in's. Its internal helper, called here alone, writes the resource with juceaide from
    # the plug-in's name, vendor and version, exactly as JUCE does for an app.
    _juce_add_resources_rc(Krumb Krumb_VST3)

    find_program(KRUMB_MAKENSIS makensis REQUIRED)
    set(installer ${CMAKE_SOURCE_DIR}/plugin/installer)
    set(uninstaller ${CMAKE_BINARY_DIR}/installer/Uninstall.exe)
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/installer)
    set(setup ${CMAKE_BINARY_DIR}/KrumbSetup-${PROJECT_VERSION}.exe)
    add_custom_command(OUTPUT ${uninstaller}
        COMMAND ${KRUMB_MAKENSIS} -V2 -DVERSION=${PROJECT_VERSION} "-DCOPYRIGHT=${KRUMB_COPYRIGHT}" "-DOUTFILE=${uninstaller}" ${installer}/KrumbUninstall.nsi
        DEPENDS ${installer}/KrumbUninstall.nsi ${installer}/Krumb.nsh
        VERBATIM)
    add_custom_command(OUTPUT ${setup}
        COMMAND ${KRUMB_MAKENSIS} -V2 -DVERSION=${PROJECT_VERSION} "-DCOPYRIGHT=${KRUMB_COPYRIGHT}"
            "-DBUNDLE=$<GENEX_EVAL:$<TARGET_PROPERTY:Krumb_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>"
            "-DRENDERER=$<TARGET_FILE:krumb-render>" "-DUNINSTALLER=${uninstaller}" "-DLICENSE=${CMAKE_SOURCE_DIR}/LICENSE"
            "-DOUTFILE=${setup}" ${installer}/KrumbSetup.nsi
        DEPENDS Krumb_VST3 krumb-render ${uninstaller} ${installer}/KrumbSetup.nsi ${installer}/Krumb.nsh
        VERBATIM)
    add_custom_target(krumb_installer DEPENDS ${setup})
endfunction()
