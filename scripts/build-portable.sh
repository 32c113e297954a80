#!/usr/bin/env bash
# Builds the portable Linux release in ./build-portable: the VST3, the LV2, the CLAP and
# krumb-render built inside a Debian 11 root (glibc 2.31, GCC 10) so that they load on every
# distribution with glibc 2.31 or newer, and from them the release files
#   krumb-<version>-linux-x86_64.tar.xz   (the bundles, the renderer, its man page, the licence,
#                                          the compiled-in libraries' copyright files, install.sh)
#   krumb_<version>_amd64.deb             (Debian 11 and later, Ubuntu 20.04 and later)
# With --arch arm64, the same for 64-bit ARM in ./build-portable-arm64 (KRUMB_PORTABLE_ARM64_BUILD_DIR
# names another tree; KRUMB_PORTABLE_BUILD_DIR the x86-64 one), cross-compiled in the same
# root with Debian 11's g++-aarch64-linux-gnu against its arm64 libraries:
#   krumb-<version>-linux-aarch64.tar.xz and krumb_<version>_arm64.deb
# and an arm64 Debian 11 root to check them in, run under Debian's qemu-user-static.
# The roots are made once per machine with debootstrap and kept, with their ccache, in
# ${KRUMB_PORTABLE_CACHE:-~/.cache/krumb/portable}; every step says what it does and keeps its log
# (the roots' steps in that folder's logs/, the build's in the build tree). Needs root (chroot).
#   scripts/build-portable.sh [--arch amd64|arm64]
set -euo pipefail
shopt -s inherit_errexit
root=$(cd "$(dirname "$0")/.." && pwd)
arch=amd64
while (($#)); do
    case "$1" in
        --arch) arch=$2; shift 2 ;;
        *) echo "usage: build-portable.sh [--arch amd64|arm64]" >&2; exit 2 ;;
    esac
done
# Per architecture: the build tree, the toolchain file, the root's prefix of static libraries
# (scripts/portable-deps.sh), what is built, and the name the tarball gives the architecture.
case "$arch" in
    amd64)
        build=${KRUMB_PORTABLE_BUILD_DIR:-$root/build-portable} toolchain=linux-portable.cmake triplet=x86_64-linux-gnu
        static_prefix=/opt/krumb-static tarball_arch=x86_64
        # With the editor's shot, which the arm64 build's editor is compared with.
        targets=(Krumb_VST3 Krumb_LV2 Krumb_CLAP krumb-render krumb-editor-shot) ;;
    arm64)
        build=${KRUMB_PORTABLE_ARM64_BUILD_DIR:-$root/build-portable-arm64} toolchain=linux-portable-arm64.cmake triplet=aarch64-linux-gnu
        static_prefix=/opt/krumb-static-arm64 tarball_arch=aarch64
        # With the programs its checks run under the emulator: the tanh's and the C library's
        # digests, the editor's shot.
        targets=(Krumb_VST3 Krumb_LV2 Krumb_CLAP krumb-render krumb-tanh-digests krumb-libm-digests krumb-editor-shot) ;;
    *) echo "build-portable: no portable build for '$arch' (amd64 or arm64)" >&2; exit 2 ;;
esac
build=$(realpath -m "$build")
cache=$(realpath -m "${KRUMB_PORTABLE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/krumb/portable}")
debian_root=$cache/bullseye
arm64_root=$cache/bullseye-arm64
logs=$cache/logs
# Inside the root.
ccache_dir=/var/cache/krumb-ccache

source "$root/scripts/build-settings.sh"
"$root/scripts/setup.sh" portable

# The Debian 11 root's packages: GCC 10, CMake 3.18, patch (for juce-patches/), the libraries
# JUCE builds against, the assembler libjpeg-turbo's SIMD code needs, the Debian package's tools,
# and what the tests run there (Debian 11's LV2 tools and library, Ardour 6.5 and the JACK server
# it plays through, the font the package recommends, so installing it needs no download, and for
# the editor's shot xprop, which waits for the window manager, and ImageMagick's import, which
# takes the screenshot).
root_packages=(
    g++ cmake ninja-build pkg-config ccache patch nasm dpkg-dev file xz-utils
    libfreetype-dev libx11-dev libxext-dev libxinerama-dev libxrandr-dev libxcursor-dev libxcomposite-dev
    zlib1g-dev libflac-dev libogg-dev libvorbis-dev
    lv2file lilv-utils liblilv-dev fonts-dejavu-core x11-utils imagemagick ardour jackd2
)
# For the arm64 build: the cross-compiler and the same libraries for arm64 (dpkg's multiarch).
arm64_packages=(
    g++-aarch64-linux-gnu
    libfreetype-dev:arm64 libx11-dev:arm64 libxext-dev:arm64 libxinerama-dev:arm64 libxrandr-dev:arm64
    libxcursor-dev:arm64 libxcomposite-dev:arm64 zlib1g-dev:arm64 libflac-dev:arm64 libogg-dev:arm64 libvorbis-dev:arm64
)
# The arm64 root the arm64 release is checked in, as a Raspberry Pi OS 11 system has it: what the
# tests run there (tar's xz, a C compiler and lilv for the LV2 host, lv2file, the X libraries and
# the font the editor uses, which the package also recommends, so installing it needs no
# download, and xprop and ImageMagick's import for the editor's shot).
arm64_root_packages=(
    xz-utils gcc libc6-dev pkg-config liblilv-dev lv2file libfreetype6
    libx11-6 libxext6 libxcursor1 libxinerama1 libxrandr2 fonts-dejavu-core x11-utils imagemagick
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

# install_packages <root> <marker> <log> <package...>: installs them in the root when the list
# differs from the one the marker file records.
install_packages() {
    local target=$1 marker=$2 log=$3
    shift 3
    if [[ $(cat "$target/$marker" 2>/dev/null) != "$*" ]]; then
        step "$log" "Installing the packages of $target: $*" in_root "$target" \
            sh -c 'apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$@"' sh "$@"
        echo "$*" >"$target/$marker"
    fi
}

# debootstrap_root <root> <what> <debootstrap options...>: makes a Debian 11 root once, with the
# archive this machine installs from in its sources (a foreign one, --foreign, finished under the
# emulator).
debootstrap_root() {
    local target=$1 what=$2 mirror new=$1.new
    shift 2
    [[ -f $target/.krumb-root ]] && return
    mirror=$(debian_mirror)
    echo "== Making $what $target (once per machine)"
    rm -rf "$new"
    step "$logs/debootstrap-$(basename "$target").log" "debootstrap bullseye from $mirror" debootstrap --variant=minbase "$@" bullseye "$new" "$mirror"
    local foreign=
    if [[ -x $new/debootstrap/debootstrap ]]; then
        foreign=1
        # A foreign root's second stage runs its own programs, under the emulator (in-root.sh).
        step "$logs/debootstrap-$(basename "$target")-second-stage.log" "debootstrap's second stage, emulated" \
            "$root/scripts/in-root.sh" "$new" -- /debootstrap/debootstrap --second-stage
    fi
    # The build root also has the sources it builds from: Debian 11's and Debian 12's (JUCE 7.0.5).
    printf 'deb %s bullseye main\n' "$mirror" >"$new/etc/apt/sources.list"
    [[ -n ${foreign:-} ]] || printf 'deb-src %s bullseye main\ndeb-src %s bookworm main\n' "$mirror" "$mirror" >>"$new/etc/apt/sources.list"
    touch "$new/.krumb-root"
    mv "$new" "$target"
}

# The roots are made once; their packages are installed again when the lists above change.
make_roots() {
    debootstrap_root "$debian_root" "the Debian 11 root"
    install_packages "$debian_root" .krumb-packages "$logs/packages.log" "${root_packages[@]}"
    if [[ $arch == arm64 ]]; then
        [[ -f $debian_root/var/lib/dpkg/arch ]] && grep -qx arm64 "$debian_root/var/lib/dpkg/arch" ||
            in_root "$debian_root" dpkg --add-architecture arm64
        install_packages "$debian_root" .krumb-packages-arm64 "$logs/packages-arm64.log" "${arm64_packages[@]}"
        debootstrap_root "$arm64_root" "the arm64 Debian 11 root" --arch=arm64 --foreign
        install_packages "$arm64_root" .krumb-packages "$logs/packages-arm64-root.log" "${arm64_root_packages[@]}"
    fi
}

mkdir -p "$build" "$logs"
make_roots
# The root the tests run the release in: the build's own, or for arm64 the arm64 root.
if [[ $arch == arm64 ]]; then ln -sfn "$arm64_root" "$build/root"; else ln -sfn "$debian_root" "$build/root"; fi

echo "== The root's static libraries and JUCE (built once)"
in_root "$debian_root" "$root/scripts/portable-deps.sh" /opt/krumb-static "$logs"
[[ $arch == amd64 ]] || in_root "$debian_root" "$root/scripts/portable-deps.sh" "$static_prefix" "$logs" "$triplet"

# ccache inside the root keeps its own cache (its compiler is not this machine's), with paths
# relative to the checkout as here.
root_build_env=(env CCACHE_DIR="$ccache_dir" CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1 CCACHE_MAXSIZE=2G CMAKE_GENERATOR=Ninja)

echo "== Configuring $build in the Debian 11 root"
use_ninja_tree "$build"
step "$build/configure.log" "Configuring" in_root "$debian_root" "${root_build_env[@]}" \
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$root/cmake/$toolchain" \
    -DKRUMB_STATIC_PREFIX="$static_prefix" -DJUCE_DIR=/usr/lib/x86_64-linux-gnu/cmake/JUCE-7.0.5 \
    -DKRUMB_CLAP_INCLUDE_DIR="$clap_headers"
echo "== Building ${targets[*]} for $arch in the Debian 11 root"
step "$build/build.log" "Building" in_root "$debian_root" "${root_build_env[@]}" \
    cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"

# The release files, both from the same stripped binaries: CPack makes the package in the root,
# where dpkg-shlibdeps computes its dependencies from Debian 11's libraries, and the tarball holds
# what the package installs, with the copyright files of the libraries compiled in (licences/).
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
echo "== The Debian package"
rm -rf "$build/package"
# dpkg-shlibdeps reads the binaries with the architecture's objdump and looks their libraries up
# among that architecture's packages.
step "$build/package.log" "cpack -G DEB" in_root "$debian_root" env DEB_HOST_ARCH="$arch" \
    cpack -G DEB -B "$build/package" --config "$build/CPackConfig.cmake"
deb=$build/package/krumb_${version}_$arch.deb
[[ -f $deb ]] || { echo "build-portable: CPack made no package in $build/package" >&2; exit 1; }

echo "== The tarball"
name=krumb-$version-linux-$tarball_arch
staging=$build/tarball
rm -rf "$staging"
mkdir -p "$staging/$name"
dpkg-deb -x "$deb" "$staging/files"
cp -r "$staging/files"/usr/lib/*/Krumb.* "$staging/files/usr/bin/krumb-render" \
    "$staging/files/usr/share/man/man1/krumb-render.1.gz" "$root/LICENSE" "$root/plugin/installer/install.sh" "$staging/$name/"
cp -r "$staging/files/usr/share/doc/krumb/embedded" "$staging/$name/licences"
tar -C "$staging" --sort=name --owner=0 --group=0 --numeric-owner --mtime="@$(git -C "$root" log -1 --format=%ct 2>/dev/null || echo 0)" \
    -cJf "$build/$name.tar.xz" "$name"
cp "$deb" "$build/"
echo "Built $build/$name.tar.xz and $build/$(basename "$deb")"
