#!/usr/bin/env bash
# Configures and builds everything in ./build (one build tree, cached by ccache).
#   scripts/build.sh [--quiet] [--target NAME...]
# --quiet keeps the compiler's lines in build/build.log (a terminal sees the progress on one
# line); a failure shows the failed step with its error and names the log.
# KRUMB_WERROR=ON (set by scripts/test.sh) makes a warning in the project's own code an error.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${KRUMB_BUILD_DIR:-$root/build}"

source "$root/scripts/build-settings.sh"

quiet=0
if [[ ${1:-} == --quiet ]]; then
    quiet=1
    shift
fi

echo "== Configuring $build"
configure_tree "$build" -DCMAKE_BUILD_TYPE=Release -DKRUMB_WERROR="${KRUMB_WERROR:-OFF}"

if ((quiet)); then
    log="$build/build.log"
    echo "== Building (the compiler's output: $log)"
    # Ninja's progress, shown in place on a terminal.
    progress() {
        local line
        while IFS= read -r line; do
            [[ -t 1 && $line =~ ^\[[0-9]+/[0-9]+\] ]] && printf '\r   %s ' "${BASH_REMATCH[0]}"
        done
        if [[ -t 1 ]]; then printf '\r\033[K'; fi
    }
    cmake --build "$build" -j"$(nproc)" "$@" 2>&1 | tee "$log" | progress || failed "$log" "Building"
else
    echo "== Building"
    cmake --build "$build" -j"$(nproc)" "$@"
fi
