#!/usr/bin/env bash
# Configures and builds everything in ./build (one build tree, cached by ccache).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${KRUMB_BUILD_DIR:-$root/build}"

# Paths relative to the checkout, so ccache hits survive a fresh clone in another folder.
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" "$@"
