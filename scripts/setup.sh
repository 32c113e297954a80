#!/usr/bin/env bash
# Installs the Debian packages a command needs, skipping what is present. Every script calls it
# with the groups it needs; building is always included.
#   scripts/setup.sh [GROUP...]
#   build       building, installing the plug-in for the user and rendering the demo
#   test        the test suites (GoogleTest, a private X display, Debian's LV2 tools and suil with GTK 2, Qtractor, the package's checks)
#   sanitizers  clang 14 with its sanitizer runtimes and symbolizer
#   package     the Debian package and its lintian check
#   docs        the README's pictures (ImageMagick, sox, gnuplot, a private X display)
#   bench       the benchmarks (hyperfine, a private X display)
#   windows     the Windows cross-build: MinGW-w64, NSIS, Wine, GoogleTest's sources
#   portable    the portable Linux build: debootstrap for its Debian 11 root, the release files'
#               tools and their checks (xz, binutils' readelf and objdump, the package's tools),
#               and qemu-user-static, which runs the arm64 release's programs
#   scripts/setup.sh --deb-src   adds a deb-src entry for the machine's Debian archive, if none
set -euo pipefail

# sudo would drop DEBIAN_FRONTEND from the environment, so it is passed through env.
as_root=(env DEBIAN_FRONTEND=noninteractive)
[[ $(id -u) -ne 0 ]] && as_root=(sudo "${as_root[@]}")

# apt_quietly <what> <apt-get arguments...>: apt's output goes to a log, shown and named on failure.
apt_quietly() {
    local what=$1 log
    shift
    log=$(mktemp --tmpdir krumb-setup.XXXXXX.log)
    if ! "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 "$@" >"$log" 2>&1; then
        tail -n 30 "$log" >&2
        echo "setup: $what failed; the whole output is in $log" >&2
        exit 1
    fi
    rm -f "$log"
}

# The Windows build cross-compiles libpng, libjpeg-turbo and FLAC from Debian's own source
# packages, which apt only downloads from an archive listed as deb-src.
if [[ ${1:-} == --deb-src ]]; then
    grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/ && exit 0
    if [[ -f /etc/apt/sources.list.d/debian.sources ]]; then
        entry=/etc/apt/sources.list.d/krumb-deb-src.sources
        sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | "${as_root[@]}" tee "$entry" >/dev/null
    else
        entry=/etc/apt/sources.list.d/krumb-deb-src.list
        sed -n 's/^deb /deb-src /p' /etc/apt/sources.list | "${as_root[@]}" tee "$entry" >/dev/null
    fi
    echo "== Added $entry, a deb-src entry for the machine's Debian archive (for Debian's source packages)"
    apt_quietly "updating the package lists" update -qq
    exit 0
fi

display=(xvfb xauth openbox x11-utils)
packages=(
    cmake ninja-build g++ pkg-config ccache patch
    juce-modules-source libflac-dev libvorbis-dev
    # JUCE finds font folders through fontconfig's fonts.conf and takes DejaVu Sans as its
    # default sans-serif typeface when no Verdana, Vera, Luxi or Liberation Sans is present.
    fontconfig-config fonts-dejavu-core
)
for group in build "$@"; do
    case "$group" in
        build) ;;
        # The package's tests make and check the package too; Debian's LV2 tools list, read and
        # run the LV2 plug-in; suil with GTK 2 hosts its editor as Ardour 7 does (suil's
        # pkg-config file asks for LV2's, lv2-dev); Qtractor's scanner lists the CLAP; Ardour
        # (headless, through its Lua interpreter) bounces sessions with both plug-ins; xdotool
        # types into real windows and ImageMagick's import takes their screenshots; sox and
        # libsndfile's sndfile-info read the renderer's WAV files back.
        test) packages+=(libgtest-dev libgmock-dev "${display[@]}" xdotool imagemagick lilv-utils lv2file serdi libsuil-dev lv2-dev libgtk2.0-dev qtractor ardour groff-base dpkg-dev file lintian sox sndfile-programs) ;;
        sanitizers) packages+=(clang-14 libclang-rt-14-dev llvm-14) ;;
        # CPack's dependency computation (dpkg-shlibdeps, which needs file) and lintian.
        package) packages+=(dpkg-dev file lintian) ;;
        docs) packages+=(imagemagick sox gnuplot-nox "${display[@]}") ;;
        bench) packages+=(hyperfine "${display[@]}") ;;
        portable) packages+=(debootstrap xz-utils binutils dpkg-dev file lintian qemu-user-static) ;;
        # The installer's test answers its dialog boxes with xdotool on the display.
        windows) packages+=(g++-mingw-w64-x86-64-posix mingw-w64-tools libz-mingw-w64-dev dpkg-dev nsis wine wine64 libgtest-dev libgmock-dev "${display[@]}" xdotool) ;;
        *) echo "setup: unknown group '$group'" >&2; exit 2 ;;
    esac
done

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" &&
       [[ " ${missing[*]} " != *" $package "* ]]; then
        missing+=("$package")
    fi
done

((${#missing[@]})) || exit 0

echo "== Installing ${#missing[@]} Debian packages: ${missing[*]}"
apt_quietly "updating the package lists" update -qq
apt_quietly "installing packages" install -y -qq --no-install-recommends "${missing[@]}"
