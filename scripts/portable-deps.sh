#!/usr/bin/env bash
# Runs inside the portable build's Debian 11 root (scripts/build-portable.sh calls it through
# scripts/in-root.sh): builds what the root's archive lacks, once, each step with its log in
# LOGS.
#   portable-deps.sh STATIC_PREFIX LOGS [TRIPLET]
# TRIPLET (default: the root's own, x86_64-linux-gnu) names the architecture the static libraries
# are for; aarch64-linux-gnu cross-compiles them with cmake/aarch64-linux-gnu.cmake against the
# root's arm64 libraries.
# - libpng and libjpeg-turbo from Debian 11's own source packages as static libraries compiled
#   position-independent (Debian's libpng16.a and libjpeg.a are not, and cannot go into a shared
#   object), installed in STATIC_PREFIX with the root's static zlib, FLAC, Ogg and Vorbis beside
#   them, so that the build links all of them statically.
# - JUCE 7.0.5 from Debian 12's source package (the version the project builds with; Debian 11
#   has 5.4.7), built and installed with JUCE's own CMake as Debian lays it out, so that
#   find_package(JUCE), juceaide and the LV2 helper work here.
set -euo pipefail
shopt -s inherit_errexit
root=$(cd "$(dirname "$0")/.." && pwd)
prefix=$1
logs=$2
triplet=${3:-x86_64-linux-gnu}
sources=/usr/src/krumb-portable
jobs=$(nproc)
mkdir -p "$logs" "$sources"

source "$root/scripts/build-settings.sh"

cross=()
[[ $triplet == x86_64-linux-gnu ]] || cross=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/$triplet.cmake")
cmake_library() {
    local source=$1 tree=$2
    shift 2
    cmake -S "$source" -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DCMAKE_INSTALL_LIBDIR="$prefix/lib" -DCMAKE_POSITION_INDEPENDENT_CODE=ON -Wno-dev ${cross[@]+"${cross[@]}"} "$@"
    cmake --build "$tree" -j"$jobs"
    cmake --install "$tree"
}

if [[ ! -f $sources/.fetched ]]; then
    # As root, apt would hand the download to its unprivileged user, who cannot write here.
    (cd "$sources" && step "$logs/sources.log" "Downloading Debian's sources of libpng, libjpeg-turbo (Debian 11) and JUCE (Debian 12)" \
        apt-get source -qq -o APT::Sandbox::User=root libpng1.6/bullseye libjpeg-turbo/bullseye juce/bookworm)
    touch "$sources/.fetched"
fi

if [[ ! -f $prefix/.built ]]; then
    rm -rf "$prefix" "$sources/build-$triplet"
    step "$logs/libpng-$triplet.log" "Building libpng for $triplet (static, position-independent)" cmake_library "$(echo "$sources"/libpng1.6-*/)" \
        "$sources/build-$triplet/libpng" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
    step "$logs/libjpeg-turbo-$triplet.log" "Building libjpeg-turbo for $triplet (static, position-independent, with its SIMD code)" cmake_library \
        "$(echo "$sources"/libjpeg-turbo-*/)" "$sources/build-$triplet/libjpeg-turbo" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
        -DWITH_TURBOJPEG=OFF -DREQUIRE_SIMD=ON
    # JUCE also includes jpegint.h, as Debian's -dev package installs it.
    cp "$(echo "$sources"/libjpeg-turbo-*/)jpegint.h" "$prefix/include/"
    # Debian's static zlib, FLAC, Ogg and Vorbis are position-independent: linked from here, they
    # are found before the shared libraries of the same names.
    for library in z FLAC ogg vorbis vorbisenc vorbisfile; do
        ln -s "/usr/lib/$triplet/lib$library.a" "$prefix/lib/"
    done
    touch "$prefix/.built"
fi

# The copyright files of the libraries the portable binaries carry inside, as Debian states them,
# for the release files (cmake/Packaging.cmake).
licences=$prefix/share/licences
rm -rf "$licences"
mkdir -p "$licences"
cp "$(echo "$sources"/libpng1.6-*/)debian/copyright" "$licences/libpng"
cp "$(echo "$sources"/libjpeg-turbo-*/)debian/copyright" "$licences/libjpeg-turbo"
cp /usr/share/doc/zlib1g/copyright "$licences/zlib"
cp /usr/share/doc/libflac8/copyright "$licences/flac"
cp /usr/share/doc/libogg0/copyright "$licences/libogg"
cp /usr/share/doc/libvorbis0a/copyright "$licences/libvorbis"
cp /usr/share/doc/libstdc++6/copyright "$licences/libstdc++-and-libgcc"

if [[ ! -f /usr/lib/x86_64-linux-gnu/cmake/JUCE-7.0.5/JUCEConfig.cmake ]]; then
    juce=$(echo "$sources"/juce-7.0.5*/)
    # Debian's own configuration (debian/rules): the tools in /usr/bin and the modules where one
    # of its patches expects them.
    step "$logs/juce-configure.log" "Configuring JUCE 7.0.5 (this builds juceaide)" env PKG_CONFIG_PATH="$prefix/lib/pkgconfig" \
        cmake -S "$juce" -B "$sources/build/juce" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
        -DCMAKE_INSTALL_LIBDIR=lib/x86_64-linux-gnu -DJUCE_TOOL_INSTALL_DIR=bin -DJUCE_MODULE_PATH=share/juce/modules \
        -DJUCE_INSTALL_DESTINATION=lib/x86_64-linux-gnu/cmake/JUCE-7.0.5
    step "$logs/juce-build.log" "Building JUCE's LV2 helper" cmake --build "$sources/build/juce" -j"$jobs" --target juce_lv2_helper
    step "$logs/juce-install.log" "Installing JUCE 7.0.5 into the root's /usr" cmake --install "$sources/build/juce"
    # Where Debian's package puts the modules, and its configuration looks for them.
    rm -rf /usr/share/juce/modules
    mkdir -p /usr/share/juce
    mv /usr/include/JUCE-7.0.5/modules /usr/share/juce/modules
fi
