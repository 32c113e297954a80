#!/usr/bin/env bash
# Builds the Debian package from the same build tree as everything else and checks it with lintian.
# Usage: scripts/package.sh [FOLDER]   (writes krumb_<version>_<arch>.deb there; default: here)
# Install it with: sudo apt install ./krumb_<version>_<arch>.deb
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${KRUMB_BUILD_DIR:-$root/build}"
out=$(realpath -m "${1:-.}")

"$root/scripts/setup.sh" package
"$root/scripts/build.sh" --target Krumb_VST3 Krumb_LV2 krumb-render

staging="$build/package"
rm -rf "$staging"
cpack -G DEB -B "$staging" --config "$build/CPackConfig.cmake" >/dev/null
package=$(find "$staging" -maxdepth 1 -name '*.deb')

mkdir -p "$out"
cp "$package" "$out/"
package="$out/$(basename "$package")"

# Errors fail the build; the warnings that stay are explained in the packaging notes
# (docs/debian-package.md).
lintian --fail-on error "$package"
echo "Built $package"
