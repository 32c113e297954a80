#!/usr/bin/env bash
# Makes the release files from the portable build (scripts/build-portable.sh, in its Debian 11
# root) and checks the Debian package with lintian.
# Usage: scripts/package.sh [FOLDER]   (default: here) writes there
#   krumb-<version>-linux-x86_64.tar.xz   unpack it and run ./install.sh
#   krumb_<version>_amd64.deb             install it with: sudo apt install ./krumb_<version>_amd64.deb
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${KRUMB_PORTABLE_BUILD_DIR:-$root/build-portable}")
out=$(realpath -m "${1:-.}")

"$root/scripts/setup.sh" package
"$root/scripts/build-portable.sh"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
tarball="$build/krumb-$version-linux-x86_64.tar.xz"
package=$(echo "$build/krumb_${version}_"*.deb)
mkdir -p "$out"
cp "$tarball" "$package" "$out/"
package="$out/$(basename "$package")"

# Errors fail the build; the warnings that stay are explained in the packaging notes
# (docs/debian-package.md).
lintian --fail-on error "$package"
echo "Built $out/$(basename "$tarball") and $package"
