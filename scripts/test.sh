#!/usr/bin/env bash
# Sets everything up, builds, and runs the whole test suite under CTest (scripts/ctest.sh: every
# test with no display, then the desktop tests one at a time on a private X display), then the
# Windows build's tests under Wine (scripts/build-windows.sh), then the sanitizer and fuzzing
# runs (scripts/sanitizers.sh). This is what CI runs.
#
#   scripts/test.sh                    everything
#   scripts/test.sh -R Preset          only the Linux CTest tests matching the filter (any ctest
#                                      arguments); the Windows and sanitizer passes are left out
#   scripts/test.sh --windows --sanitizers -R X
#                                      the filter, then the Windows and the sanitizer passes
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${KRUMB_BUILD_DIR:-$root/build}"

everything=$(( $# == 0 ))
windows=$everything
sanitizers=$everything
ctest_args=()
for argument in "$@"; do
    case "$argument" in
        --windows) windows=1 ;;
        --sanitizers) sanitizers=1 ;;
        *) ctest_args+=("$argument") ;;
    esac
done

groups=(test)
((windows)) && groups+=(windows)
((sanitizers)) && groups+=(sanitizers)
"$root/scripts/setup.sh" "${groups[@]}"
KRUMB_WERROR=ON "$root/scripts/build.sh"

echo "== Tests"
"$root/scripts/ctest.sh" "$build" ${ctest_args[@]+"${ctest_args[@]}"}

if ((windows)); then
    # Cross-built in its own tree and tested under Wine against the Linux build.
    echo "== Windows tests under Wine"
    "$root/scripts/build-windows.sh" --target krumb_windows_tests
    "$root/scripts/ctest.sh" "${KRUMB_WINDOWS_BUILD_DIR:-$root/build-windows}"
fi

if ((sanitizers)); then
    "$root/scripts/sanitizers.sh"
fi
