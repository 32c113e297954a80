#!/usr/bin/env bash
# Installs every Debian package the build, the tools and the tests need; skips what is present.
#   scripts/setup.sh [EXTRA_PACKAGE...]   (the other scripts add what only they need)
set -euo pipefail

packages=(
    cmake ninja-build g++ make pkg-config ccache git
    juce-modules-source libflac-dev libvorbis-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    clang-14 libclang-rt-14-dev llvm-14
    xvfb xauth openbox x11-utils imagemagick xdotool
    # JUCE finds font folders through fontconfig's fonts.conf and takes DejaVu Sans as its
    # default sans-serif typeface when no Verdana, Vera, Luxi or Liberation Sans is present.
    fontconfig-config fonts-dejavu-core
    hyperfine
    # Debian's LV2 tools, which the tests use to list, read and run the LV2 plug-in.
    lilv-utils lv2file serdi
    # The Debian package and its tests: CPack's dependency computation (dpkg-shlibdeps, which
    # needs file), lintian, and groff for the man page's check.
    dpkg-dev file lintian groff-base
    "$@"
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

((${#missing[@]})) || exit 0

# sudo would drop DEBIAN_FRONTEND from the environment, so it is passed through env.
as_root=(env DEBIAN_FRONTEND=noninteractive)
[[ $(id -u) -ne 0 ]] && as_root=(sudo "${as_root[@]}")

log=$(mktemp --tmpdir krumb-setup.XXXXXX.log)
echo "== Installing ${#missing[@]} Debian packages: ${missing[*]}"
if ! { "${as_root[@]}" apt-get update -qq &&
       "${as_root[@]}" apt-get install -y -qq -o DPkg::Lock::Timeout=600 --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
    tail -n 30 "$log" >&2
    echo "setup: installing packages failed; the whole output is in $log" >&2
    exit 1
fi
rm -f "$log"
