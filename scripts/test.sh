#!/usr/bin/env bash
# Sets everything up, builds, and runs the whole test suite under CTest (scripts/ctest.sh: every
# test with no display, then the desktop tests one at a time on a private X display), then the
# portable release's tests (scripts/build-portable.sh builds it for x86-64 and arm64 in its Debian
# 11 root; the arm64 one is checked under the emulator), then the
# Windows build's tests under Wine (scripts/build-windows.sh), then the sanitizer and fuzzing
# runs (scripts/sanitizers.sh). This is what CI runs.
#
#   scripts/test.sh                    everything
#   scripts/test.sh -R Preset          only the Linux CTest tests matching the filter (any ctest
#                                      arguments); the portable, Windows and sanitizer passes are
#                                      left out
#   scripts/test.sh --portable --windows --sanitizers -R X
#                                      the filter, then the portable, Windows and sanitizer passes
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${KRUMB_BUILD_DIR:-$root/build}"

everything=$(( $# == 0 ))
portable=$everything
windows=$everything
sanitizers=$everything
ctest_args=()
for argument in "$@"; do
    case "$argument" in
        --portable) portable=1 ;;
        --windows) windows=1 ;;
        --sanitizers) sanitizers=1 ;;
        *) ctest_args+=("$argument") ;;
    esac
done

groups=(test)
((portable)) && groups+=(portable)
((windows)) && groups+=(windows)
((sanitizers)) && groups+=(sanitizers)
"$root/scripts/setup.sh" "${groups[@]}"
KRUMB_WERROR=ON "$root/scripts/build.sh"

# The portable release's tests (labelled portable) run in their own pass, once it is built.
echo "== Tests"
"$root/scripts/ctest.sh" "$build" --leave-out portable ${ctest_args[@]+"${ctest_args[@]}"}

if ((portable)); then
    echo "== The portable release for x86-64 and arm64, built in its Debian 11 root, and its tests"
    "$root/scripts/build-portable.sh"
    "$root/scripts/build-portable.sh" --arch arm64
    "$root/scripts/ctest.sh" "$build" -L portable
fi

if ((windows)); then
    # Cross-built in its own tree and tested under Wine against the Linux build.
    echo "== Windows tests under Wine"
    "$root/scripts/build-windows.sh" --target krumb_windows_tests
    "$root/scripts/ctest.sh" "${KRUMB_WINDOWS_BUILD_DIR:-$root/build-windows}"
fi

if ((sanitizers)); then
    "$root/scripts/sanitizers.sh"
fi
