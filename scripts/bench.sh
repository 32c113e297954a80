#!/usr/bin/env bash
# Sets everything up, builds the benchmarks and prints every figure.
#   scripts/bench.sh [SECTION...] [--repetitions N] [--plugin PATH]
# Sections: engine, staged, bit-exact, over-time, memory, host-memory, editor (in process,
# krumb-bench), host-path (the bundle rendered by krumb-render, timed by hyperfine) and idle (what
# the bundle costs a host process while nothing plays or with its editor open in a real window on a
# private X display, or kept in a window the host has hidden, krumb-editor-cpu: the VST3, then the
# LV2 at the UI scale factor 2 a host at 200 % interface scale hands it, then the CLAP in the
# project's CLAP host); none given runs them all.
# Figures are only meaningful on a quiet machine: the load average is printed first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/build-settings.sh"
build="${KRUMB_BUILD_DIR:-$root/build}"
bench="$build/bench/krumb-bench"
render="$build/tools/krumb-render"
bundle=$(bundle_path "$build" VST3)
lv2_bundle=$(bundle_path "$build" LV2)
clap_module=$(bundle_path "$build" CLAP)
editor_cpu="$build/bench/krumb-editor-cpu"

sections=()
options=()
while (($#)); do
    case "$1" in
        --repetitions | --plugin)
            options+=("$1" "${2:?$1 needs a value}")
            [[ $1 == --plugin ]] && bundle=$(realpath "$2")
            shift 2 ;;
        *) sections+=("$1"); shift ;;
    esac
done

wants() { ((${#sections[@]} == 0)) || [[ " ${sections[*]} " == *" $1 "* ]]; }
in_process=()
for section in ${sections[@]+"${sections[@]}"}; do
    [[ $section == host-path || $section == idle ]] || in_process+=("$section")
done

"$root/scripts/setup.sh" bench
"$root/scripts/build.sh" --quiet --target krumb-bench krumb-render krumb-editor-cpu Krumb_CLAP >/dev/null

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
if ((${#sections[@]} == 0 || ${#in_process[@]} > 0)); then
    "$bench" ${in_process[@]+"${in_process[@]}"} ${options[@]+"${options[@]}"}
fi

if wants host-path; then
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    "$bench" --write-host-input "$work/in.wav"

    echo
    echo "== Host path: krumb-render, 60 s of stereo noise at 48000 Hz in blocks of 64, through the bundle"
    echo "   and through the same host path with the processing call left out (--passthrough)"
    echo
    # A fixed tail, so both commands render the same length.
    command=$(printf '%q ' "$render" "$work/in.wav" "$work/out.wav" --block 64 --tail 0.25 --quiet --plugin "$bundle")
    hyperfine --shell=none --warmup 1 --runs 10 --style basic \
        --command-name "plug-in" "$command" \
        --command-name "pass-through" "$command --passthrough"
fi

if wants idle; then
    "$root/scripts/with-display.sh" "$editor_cpu" --plugin "$bundle"
    "$root/scripts/with-display.sh" "$editor_cpu" --plugin "$bundle" --lv2 "$lv2_bundle" --scale 2
    "$root/scripts/with-display.sh" "$editor_cpu" --plugin "$clap_module"
fi
