#!/usr/bin/env bash
# Builds the portable Linux release in ./build-portable: the VST3, the LV2, the CLAP and
# krumb-render built inside a Debian 11 root (glibc 2.31, GCC 10) so that they load on every x86-64 distribution
# with glibc 2.31 or newer, and from them the release files
#   krumb-<version>-linux-x86_64.tar.xz   (the bundles, the renderer, its man page, the licence,
#                                          the compiled-in libraries' copyright files, install.sh)
#   krumb_<version>_amd64.deb             (Debian 11 and later, Ubuntu 20.04 and later)
# The root is made once per machine with debootstrap and kept, with its ccache, in
# ${KRUMB_PORTABLE_CACHE:-~/.cache/krumb/portable}; every step says what it does and keeps its log
# (the root's steps in that folder's logs/, the build's in ./build-portable). Needs root (chroot).
#   scripts/build-portable.sh
set -euo pipefail
shopt -s inherit_errexit
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${KRUMB_PORTABLE_BUILD_DIR:-$root/build-portable}")
cache=$(realpath -m "${KRUMB_PORTABLE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/krumb/portable}")
debian_root=$cache/bullseye
logs=$cache/logs
# Inside the root.
static_prefix=/opt/krumb-static
ccache_dir=/var/cache/krumb-ccache

source "$root/scripts/build-settings.sh"
"$root/scripts/setup.sh" portable

# The Debian 11 root's packages: GCC 10, CMake 3.18, patch (for juce-patches/), the libraries
# JUCE builds against, the assembler libjpeg-turbo's SIMD code needs, the Debian package's tools,
# and what the tests run there (Debian 11's LV2 tools and library, and the font the package
# recommends, so installing it needs no download).
root_packages=(
    g++ cmake ninja-build pkg-config ccache patch nasm dpkg-dev file xz-utils
    libfreetype-dev libx11-dev libxext-dev libxinerama-dev libxrandr-dev libxcursor-dev libxcomposite-dev
    zlib1g-dev libflac-dev libogg-dev libvorbis-dev
    lv2file lilv-utils liblilv-dev fonts-dejavu-core
)

# CLAP's headers, fetched here (Debian 11's qtractor carries none) and bound into the root.
clap_headers=$("$root/scripts/clap-headers.sh")

in_root() {
    "$root/scripts/in-root.sh" "$1" --bind "$root" --bind "$build" --bind "$logs" --bind "$clap_headers" -- "${@:2}"
}

# The archive this machine installs from serves Debian 11 too.
debian_mirror() {
    local sources=/etc/apt/sources.list.d/debian.sources
    if [[ -f $sources ]]; then
        sed -n 's/^URIs: *\([^ ]*\).*/\1/p' "$sources" | head -n 1
    else
        sed -n 's/^deb \(\[[^]]*\] \)\?\([^ ]*\) .*/\2/p' /etc/apt/sources.list | head -n 1
    fi
}

# The root is made once; its packages are installed again when the list above changes.
make_root() {
    if [[ ! -f $debian_root/.krumb-root ]]; then
        local mirror new=$debian_root.new
        mirror=$(debian_mirror)
        echo "== Making the Debian 11 root $debian_root (once per machine)"
        rm -rf "$new"
        step "$logs/debootstrap.log" "debootstrap bullseye from $mirror" debootstrap --variant=minbase bullseye "$new" "$mirror"
        # Debian 12's sources for JUCE 7.0.5.
        printf 'deb %s bullseye main\ndeb-src %s bullseye main\ndeb-src %s bookworm main\n' "$mirror" "$mirror" "$mirror" >"$new/etc/apt/sources.list"
        touch "$new/.krumb-root"
        mv "$new" "$debian_root"
    fi
    if [[ $(cat "$debian_root/.krumb-packages" 2>/dev/null) != "${root_packages[*]}" ]]; then
        step "$logs/packages.log" "Installing the root's packages: ${root_packages[*]}" in_root "$debian_root" \
            sh -c 'apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$@"' sh "${root_packages[@]}"
        echo "${root_packages[*]}" >"$debian_root/.krumb-packages"
    fi
}

mkdir -p "$build" "$logs"
make_root
ln -sfn "$debian_root" "$build/root"

echo "== The root's static libraries and JUCE (built once)"
in_root "$debian_root" "$root/scripts/portable-deps.sh" "$static_prefix" "$logs"

# ccache inside the root keeps its own cache (its compiler is not this machine's), with paths
# relative to the checkout as here.
root_build_env=(env CCACHE_DIR="$ccache_dir" CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1 CCACHE_MAXSIZE=2G CMAKE_GENERATOR=Ninja)

echo "== Configuring $build in the Debian 11 root"
use_ninja_tree "$build"
step "$build/configure.log" "Configuring" in_root "$debian_root" "${root_build_env[@]}" \
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$root/cmake/linux-portable.cmake" \
    -DKRUMB_STATIC_PREFIX="$static_prefix" -DKRUMB_CLAP_INCLUDE_DIR="$clap_headers"
echo "== Building the VST3, the LV2, the CLAP and krumb-render in the Debian 11 root"
step "$build/build.log" "Building" in_root "$debian_root" "${root_build_env[@]}" \
    cmake --build "$build" -j"$(nproc)" --target Krumb_VST3 Krumb_LV2 Krumb_CLAP krumb-render

# The release files, both from the same stripped binaries: CPack makes the package in the root,
# where dpkg-shlibdeps computes its dependencies from Debian 11's libraries, and the tarball holds
# what the package installs, with the copyright files of the libraries compiled in (licences/).
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
echo "== The Debian package"
rm -rf "$build/package"
step "$build/package.log" "cpack -G DEB" in_root "$debian_root" cpack -G DEB -B "$build/package" --config "$build/CPackConfig.cmake"
deb=$(echo "$build"/package/krumb_"$version"_*.deb)
[[ -f $deb ]] || { echo "build-portable: CPack made no package in $build/package" >&2; exit 1; }

echo "== The tarball"
name=krumb-$version-linux-x86_64
staging=$build/tarball
rm -rf "$staging"
mkdir -p "$staging/$name"
dpkg-deb -x "$deb" "$staging/files"
cp -r "$staging/files/usr/lib/vst3/Krumb.vst3" "$staging/files/usr/lib/lv2/Krumb.lv2" "$staging/files/usr/lib/clap/Krumb.clap" \
    "$staging/files/usr/bin/krumb-render" \
    "$staging/files/usr/share/man/man1/krumb-render.1.gz" "$root/LICENSE" "$root/plugin/installer/install.sh" "$staging/$name/"
cp -r "$staging/files/usr/share/doc/krumb/embedded" "$staging/$name/licences"
tar -C "$staging" --sort=name --owner=0 --group=0 --numeric-owner --mtime="@$(git -C "$root" log -1 --format=%ct 2>/dev/null || echo 0)" \
    -cJf "$build/$name.tar.xz" "$name"
cp "$deb" "$build/"
echo "Built $build/$name.tar.xz and $build/$(basename "$deb")"
