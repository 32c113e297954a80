# The portable Linux build: the VST3, the LV2 and krumb-render for every x86-64 distribution with
# glibc 2.31 or newer. scripts/build-portable.sh configures it inside a Debian 11 root (glibc
# 2.31, GCC 10), whose KRUMB_STATIC_PREFIX holds position-independent static libpng and
# libjpeg-turbo with the root's static zlib, FLAC, Ogg and Vorbis (scripts/portable-deps.sh).
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/linux-portable.cmake -DKRUMB_STATIC_PREFIX=<prefix> ...
# The C++ runtime and libgcc go inside each binary, and so do those libraries, found in the
# prefix before the root's shared ones; --exclude-libs keeps all of their symbols out of the
# modules' dynamic symbol tables, so they never meet a host's own libstdc++ or libpng. Each binary
# then needs only glibc's libraries and libfreetype.so.6; JUCE opens the X libraries at run time.
set(KRUMB_PORTABLE ON)
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KRUMB_STATIC_PREFIX)
list(APPEND CMAKE_PREFIX_PATH ${KRUMB_STATIC_PREFIX})
# Read by pkg-config, which finds the libraries' .pc files (libpng, libjpeg) for JUCE.
set(ENV{PKG_CONFIG_PATH} ${KRUMB_STATIC_PREFIX}/lib/pkgconfig)

foreach(kind EXE SHARED MODULE)
    set(CMAKE_${kind}_LINKER_FLAGS_INIT "-static-libstdc++ -static-libgcc -Wl,--exclude-libs,ALL -L${KRUMB_STATIC_PREFIX}/lib")
endforeach()
