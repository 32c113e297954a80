#!/usr/bin/env bash
# Fetches CLAP's C headers (MIT) once per machine and prints the folder that holds clap/clap.h.
# Debian packages no CLAP headers of their own; its qtractor source package carries them in
# src/clap (bookworm: CLAP 1.1.6). apt-get source downloads the package through a deb-src entry
# (scripts/setup.sh --deb-src adds one), and only the headers and their licence are unpacked, into
#   ${KRUMB_CLAP_CACHE:-~/.cache/krumb/clap}/include and .../LICENSE
# outside the checkout. Every build uses them: the native, sanitizer and Windows trees, and the
# portable build's Debian 11 root, which gets the folder bound in (Debian 11's qtractor has none).
# The build checks the version it finds (plugin/clap/CMakeLists.txt).
#   scripts/clap-headers.sh
set -euo pipefail
shopt -s inherit_errexit
root=$(cd "$(dirname "$0")/.." && pwd)
cache=$(realpath -m "${KRUMB_CLAP_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/krumb/clap}")

source "$root/scripts/build-settings.sh"

if [[ ! -f $cache/.fetched ]]; then
    "$root/scripts/setup.sh" --deb-src >&2
    download=$(mktemp -d --tmpdir krumb-clap.XXXXXX)
    trap 'rm -rf "$download"' EXIT
    # As root, apt would hand the download to its unprivileged user, who cannot write here.
    unsandboxed=()
    [[ $(id -u) -eq 0 ]] && unsandboxed=(-o APT::Sandbox::User=root)
    (cd "$download" && quietly "$download/source.log" "Downloading Debian's qtractor sources for CLAP's headers" \
        apt-get source -qq --download-only "${unsandboxed[@]}" qtractor)
    original=$(echo "$download"/qtractor_*.orig.tar.*)
    [[ -f $original ]] || { echo "clap-headers: apt-get source brought no qtractor tarball" >&2; exit 1; }
    tar -xf "$original" -C "$download" --wildcards '*/src/clap/include/*' '*/src/clap/LICENSE'
    rm -rf "$cache"
    mkdir -p "$cache"
    cp -R "$download"/qtractor-*/src/clap/include "$download"/qtractor-*/src/clap/LICENSE "$cache/"
    echo "$(basename "$original")" >"$cache/.fetched"
    echo "== CLAP's headers from $(basename "$original") in $cache" >&2
fi
echo "$cache/include"
