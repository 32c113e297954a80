# krumb_codecs: the codec libraries JUCE's audio-format code is built against. Whatever pulls in
# that code links it: everything linking the shared code (krumb_shared_code), and on Windows the
# module itself, since a DLL resolves every symbol when linked.
add_library(krumb_codecs INTERFACE)

if(WIN32)
    # Debian's JUCE takes zlib, libpng, libjpeg and FLAC from the system. For Windows they are
    # static libraries in KRUMB_WINDOWS_PREFIX (libpng, libjpeg-turbo and FLAC built from Debian's
    # sources) and MinGW's own zlib, linked statically so the module needs no DLL beside it. The
    # renderer's formats are WAV, AIFF and FLAC only.
    find_library(KRUMB_PNG_LIBRARY NAMES png16 png REQUIRED)
    find_library(KRUMB_JPEG_LIBRARY NAMES jpeg REQUIRED)
    find_library(KRUMB_FLAC_LIBRARY NAMES FLAC REQUIRED)
    find_library(KRUMB_ZLIB_LIBRARY NAMES libz.a REQUIRED)
    find_path(KRUMB_CODECS_INCLUDE_DIR NAMES FLAC/all.h png.h jpeglib.h REQUIRED)
    target_include_directories(krumb_codecs INTERFACE ${KRUMB_CODECS_INCLUDE_DIR})
    # FLAC builds with the stack protector, whose support library comes with GCC (linked statically).
    target_link_libraries(krumb_codecs INTERFACE ${KRUMB_FLAC_LIBRARY} ${KRUMB_PNG_LIBRARY} ${KRUMB_JPEG_LIBRARY} ${KRUMB_ZLIB_LIBRARY} ssp)
    target_compile_definitions(krumb_codecs INTERFACE FLAC__NO_DLL JUCE_USE_OGGVORBIS=0)
else()
    # Debian's JUCE builds its FLAC and Ogg Vorbis readers against the system's libraries.
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(KRUMB_CODECS REQUIRED IMPORTED_TARGET flac vorbisenc vorbisfile vorbis ogg)
    target_link_libraries(krumb_codecs INTERFACE PkgConfig::KRUMB_CODECS)
endif()
