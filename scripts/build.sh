#!/usr/bin/env bash
# Configures and builds everything in ./build (one build tree, cached by ccache).
#   scripts/build.sh [--target NAME...]
# KRUMB_WERROR=ON (set by scripts/test.sh) makes a warning in the project's own code an error.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${KRUMB_BUILD_DIR:-$root/build}"

source "$root/scripts/build-settings.sh"

mkdir -p "$build"
use_ninja_tree "$build"
log="$build/configure.log"
echo "== Configuring $build"
if ! cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKRUMB_WERROR="${KRUMB_WERROR:-OFF}" >"$log" 2>&1; then
    tail -n 30 "$log" >&2
    echo "build: configuring failed; the whole output is in $log" >&2
    exit 1
fi
echo "== Building"
cmake --build "$build" -j"$(nproc)" "$@"
