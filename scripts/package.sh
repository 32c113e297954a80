#!/usr/bin/env bash
# Makes the release files from the portable builds (scripts/build-portable.sh, in its Debian 11
# root, for x86-64 and for 64-bit ARM) and checks the Debian packages with lintian.
# Usage: scripts/package.sh [FOLDER]   (default: here) writes there
#   krumb-<version>-linux-x86_64.tar.xz   unpack it and run ./install.sh
#   krumb_<version>_amd64.deb             install it with: sudo apt install ./krumb_<version>_amd64.deb
#   krumb-<version>-linux-aarch64.tar.xz and krumb_<version>_arm64.deb, the same for 64-bit ARM
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-.}")

"$root/scripts/setup.sh" package
mkdir -p "$out"
for arch in amd64 arm64; do
    case "$arch" in
        amd64) build=$(realpath -m "${KRUMB_PORTABLE_BUILD_DIR:-$root/build-portable}") tarball_arch=x86_64 ;;
        arm64) build=$(realpath -m "${KRUMB_PORTABLE_ARM64_BUILD_DIR:-$root/build-portable-arm64}") tarball_arch=aarch64 ;;
    esac
    "$root/scripts/build-portable.sh" --arch "$arch"

    version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
    tarball="$build/krumb-$version-linux-$tarball_arch.tar.xz"
    package="$build/krumb_${version}_$arch.deb"
    cp "$tarball" "$package" "$out/"
    package="$out/$(basename "$package")"

    # Errors fail the build; the warnings that stay are explained in the packaging notes
    # (docs/debian-package.md).
    lintian --fail-on error "$package"
    echo "Built $out/$(basename "$tarball") and $package"
done
