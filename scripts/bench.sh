#!/usr/bin/env bash
# Sets everything up, builds the benchmarks and prints every figure. Arguments are passed to
# krumb-bench (sections: engine, over-time, memory; --repetitions N).
# Figures are only meaningful on a quiet machine: the load average is printed first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${KRUMB_BUILD_DIR:-$root/build}"

"$root/scripts/setup.sh"
"$root/scripts/build.sh" --target krumb-bench >/dev/null

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
"$build/bench/krumb-bench" "$@"
