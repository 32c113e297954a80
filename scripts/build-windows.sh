#!/usr/bin/env bash
# Cross-builds Krumb for Windows x86-64 in ./build-windows with Debian's MinGW-w64: the VST3
# bundle (Krumb.vst3/Contents/x86_64-win/Krumb.vst3), the CLAP (Krumb.clap, with CLAP's
# headers fetched as for every build, scripts/clap-headers.sh), krumb-render.exe and the installer
# KrumbSetup-<version>.exe. Sets up what it needs first: the Debian packages, and the image and
# codec libraries JUCE uses, cross-built from Debian's own source packages (cached in the tree).
#   scripts/build-windows.sh [--target T ...]   (default: the plug-ins, the renderer, the installer)
set -euo pipefail
shopt -s inherit_errexit
root=$(cd "$(dirname "$0")/.." && pwd)
build="${KRUMB_WINDOWS_BUILD_DIR:-$root/build-windows}"
deps="$build/deps"
prefix="$deps/prefix"
toolchain="$root/cmake/mingw-w64-x86_64.cmake"
jobs=$(nproc)

source "$root/scripts/build-settings.sh"
"$root/scripts/setup.sh" windows

# Debian's JUCE uses the system's zlib, libpng, libjpeg and FLAC and ships none of JUCE's own
# copies; MinGW has only zlib packaged. The others come from Debian's source packages of the
# same archive, built as static libraries for Windows.
fetch_sources() {
    local sources="$deps/src"
    [[ -f "$sources/.fetched" ]] && return
    "$root/scripts/setup.sh" --deb-src
    rm -rf "$sources"
    mkdir -p "$sources"
    # The plain libpng1.6 name resolves to a security version the archive's sources do not serve.
    # As root, apt would hand the download to its unprivileged user, who cannot write here, and
    # warn before downloading unsandboxed anyway: say so up front instead.
    local unsandboxed=()
    [[ $(id -u) -eq 0 ]] && unsandboxed=(-o APT::Sandbox::User=root)
    (cd "$sources" && quietly "$deps/sources.log" "Downloading Debian's sources" \
        apt-get source -qq "${unsandboxed[@]}" libpng1.6/bookworm libjpeg-turbo flac)
    touch "$sources/.fetched"
}

# cross_build <source folder> <target> [cmake options...]: configures and builds one library
# target (not the projects' tools and tests); prints the build folder.
cross_build() {
    local source=$1 target=$2
    shift 2
    local tree
    tree="$deps/build/$(basename "$source")"
    use_ninja_tree "$tree" >&2
    quietly "$tree/configure.log" "Configuring $tree" cmake -S "$source" -B "$tree" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER_LAUNCHER=ccache -DKRUMB_WINDOWS_PREFIX="$prefix" \
        -DCMAKE_INSTALL_PREFIX="$prefix" -Wno-dev "$@"
    quietly "$tree/build.log" "Building $target" cmake --build "$tree" -j"$jobs" --target "$target"
    echo "$tree"
}

build_libraries() {
    [[ -f "$prefix/.built" ]] && return
    fetch_sources
    local png jpeg flac tree
    png=$(echo "$deps"/src/libpng1.6-*/) jpeg=$(echo "$deps"/src/libjpeg-turbo-*/) flac=$(echo "$deps"/src/flac-*/)
    echo "Building libpng, libjpeg-turbo and FLAC for Windows (static)"
    rm -rf "$prefix" "$deps/build"
    mkdir -p "$prefix/lib" "$prefix/include"

    tree=$(cross_build "$png" png_static -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
        -DZLIB_LIBRARY=/usr/x86_64-w64-mingw32/lib/libz.a -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include)
    cp "$tree"/libpng16.a "$prefix/lib/libpng16.a"
    cp "$png"/png.h "$png"/pngconf.h "$tree"/pnglibconf.h "$prefix/include/"

    # Without SIMD, so no nasm. JUCE also includes jpegint.h, as Debian's -dev package installs it.
    tree=$(cross_build "$jpeg" jpeg-static -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF)
    cp "$tree"/libjpeg.a "$prefix/lib/"
    cp "$jpeg"/jpeglib.h "$jpeg"/jmorecfg.h "$jpeg"/jerror.h "$jpeg"/jpegint.h "$tree"/jconfig.h "$prefix/include/"
    # JUCE includes jpeglib.h after <windows.h>, where the Windows jconfig.h leaves out its
    # boolean typedef (rpcndr.h has one); inside JUCE's namespace the typedef is needed, and it
    # is the same type either way.
    sed -i 's|^#ifndef __RPCNDR_H__.*|#if 1 /* boolean: always, see scripts/build-windows.sh */|' "$prefix/include/jconfig.h"
    grep -q '^#if 1 /\* boolean' "$prefix/include/jconfig.h"

    # Without Ogg: JUCE reads and writes native FLAC only.
    tree=$(cross_build "$flac" FLAC -DBUILD_SHARED_LIBS=OFF -DWITH_OGG=OFF -DBUILD_CXXLIBS=OFF -DBUILD_PROGRAMS=OFF \
        -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF -DBUILD_DOCS=OFF -DINSTALL_MANPAGES=OFF)
    cp "$tree"/src/libFLAC/libFLAC.a "$prefix/lib/"
    cp -r "$flac"/include/FLAC "$prefix/include/"
    touch "$prefix/.built"
}

build_libraries

configure_tree "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DKRUMB_WINDOWS_PREFIX="$prefix" -DJUCE_DIR=/usr/lib/x86_64-linux-gnu/cmake/JUCE-7.0.5 \
    -DKRUMB_LINUX_BUILD_DIR="${KRUMB_BUILD_DIR:-$root/build}"

if (($#)); then
    cmake --build "$build" -j"$jobs" "$@"
else
    cmake --build "$build" -j"$jobs" --target Krumb_VST3 Krumb_CLAP krumb-render krumb_installer
    version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
    echo "Built $(bundle_path "$build" VST3), $(bundle_path "$build" CLAP), $build/tools/krumb-render.exe and $build/KrumbSetup-$version.exe"
fi
