# What the Windows x86-64 cross-build (cmake/mingw-w64-x86_64.cmake, scripts/build-windows.sh)
# does differently from the Linux build. Included by the top-level CMakeLists.txt.

# The copyright line of the Windows programs' version resources (renderer, installer, uninstaller).
set(KRUMB_COPYRIGHT "Copyright (C) 2026 Quellbrook Labs. Licensed under the GNU GPL 3.0.")

# JUCE's LV2 build step runs the built module on the build machine, which cannot load a Windows DLL.
set(KRUMB_PLUGIN_FORMATS VST3)

# Debian's JUCE takes zlib, libpng, libjpeg and FLAC from the system. For Windows they are static
# libraries in KRUMB_WINDOWS_PREFIX (libpng, libjpeg-turbo and FLAC built from Debian's sources)
# and MinGW's own zlib, linked statically so the module needs no DLL beside it. The renderer's
# formats are WAV, AIFF and FLAC only.
find_library(KRUMB_PNG_LIBRARY NAMES png16 png REQUIRED)
find_library(KRUMB_JPEG_LIBRARY NAMES jpeg REQUIRED)
find_library(KRUMB_FLAC_LIBRARY NAMES FLAC REQUIRED)
find_library(KRUMB_ZLIB_LIBRARY NAMES libz.a REQUIRED)
find_path(KRUMB_CODECS_INCLUDE_DIR NAMES FLAC/all.h png.h jpeglib.h REQUIRED)
add_library(krumb_codecs INTERFACE)
target_include_directories(krumb_codecs INTERFACE ${KRUMB_CODECS_INCLUDE_DIR})
# FLAC builds with the stack protector, whose support library comes with GCC (linked statically).
target_link_libraries(krumb_codecs INTERFACE ${KRUMB_FLAC_LIBRARY} ${KRUMB_PNG_LIBRARY} ${KRUMB_JPEG_LIBRARY} ${KRUMB_ZLIB_LIBRARY} ssp)
target_compile_definitions(krumb_codecs INTERFACE FLAC__NO_DLL JUCE_USE_OGGVORBIS=0)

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

# The module: the codec libraries, and the version resource JUCE 7.0.5 gives only to apps
# (made by JUCE's own helper from the plug-in's name, vendor and version). The installer
# packs the bundle, the renderer and the uninstaller, a program of its own built first.
function(krumb_windows_module_settings)
    target_link_libraries(Krumb PUBLIC krumb_codecs)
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
