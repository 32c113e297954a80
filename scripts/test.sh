#!/usr/bin/env bash
# Sets everything up, builds, and runs the whole test suite in passes: the Linux tests under CTest
# (scripts/ctest.sh: every test with no display, then the desktop tests one at a time on a private
# X display), the portable release's tests (scripts/build-portable.sh builds it for x86-64 and
# arm64 in its Debian 11 root; the arm64 one is checked under the emulator), the Windows build's
# tests under Wine (scripts/build-windows.sh), and the sanitizer and fuzzing runs
# (scripts/sanitizers.sh). This is what CI runs.
#
#   scripts/test.sh                    everything
#   scripts/test.sh -R Preset          only the Linux CTest tests matching the filter (any ctest
#                                      arguments); the portable, Windows and sanitizer passes are
#                                      left out
#   scripts/test.sh --portable --windows --sanitizers -R X
#                                      the filter, then the portable, Windows and sanitizer passes
#
# Every pass runs even when one before it had failing tests; the run ends with a table of the
# passes (tests run, failed) and fails if any test did. A failed set-up or build stops the run at
# once, with its reason.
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

# The passes, one function each: what it builds stops the run when it fails (set -e); what it
# tests goes through run_tests, whose failing tests fail the pass only.

linux_pass() {
    echo "== Tests"
    # The portable release's tests (labelled portable) run in their own pass, once it is built.
    run_tests "$root/scripts/ctest.sh" "$build" --leave-out portable ${ctest_args[@]+"${ctest_args[@]}"}
}

portable_pass() {
    echo "== The portable release for x86-64 and arm64, built in its Debian 11 root, and its tests"
    "$root/scripts/build-portable.sh"
    "$root/scripts/build-portable.sh" --arch arm64
    run_tests "$root/scripts/ctest.sh" "$build" -L portable
}

windows_pass() {
    # Cross-built in its own tree and tested under Wine against the Linux build.
    echo "== Windows tests under Wine"
    "$root/scripts/build-windows.sh" --target krumb_windows_tests
    run_tests "$root/scripts/ctest.sh" "${KRUMB_WINDOWS_BUILD_DIR:-$root/build-windows}"
}

sanitizers_pass() {
    run_tests "$root/scripts/sanitizers.sh"
}

passes=("Linux|linux_pass")
((portable)) && passes+=("portable|portable_pass")
((windows)) && passes+=("Windows|windows_pass")
((sanitizers)) && passes+=("sanitizers|sanitizers_pass")

# Each pass's runners add a line per part to its tally file (KRUMB_TEST_TALLY, see
# scripts/ctest.sh): "PART|TESTS RUN|FAILED".
tallies=$(mktemp -d)
trap 'rm -rf "$tallies"' EXIT
failed_in() { awk -F'|' '{ failed += $3 } END { print failed + 0 }' "$1"; }

# run_tests RUNNER [ARGUMENT...]: runs a test runner to its end. A runner that fails with failed
# tests in its tally fails the pass; one that fails with none could not run them: the run stops.
run_tests() {
    local before
    before=$(failed_in "$KRUMB_TEST_TALLY")
    "$@" && return
    (($(failed_in "$KRUMB_TEST_TALLY") > before)) && return
    echo "test.sh: stopped: $(basename "$1") could not run its tests" >&2
    exit 1
}

number=0
for entry in "${passes[@]}"; do
    number=$((number + 1))
    export KRUMB_TEST_TALLY
    KRUMB_TEST_TALLY=$(printf '%s/%02d %s' "$tallies" "$number" "${entry%%|*}")
    : >"$KRUMB_TEST_TALLY"
    "${entry#*|}"
done

# The table: a row for each part of each pass, in the order they ran ("Windows, desktop").
echo "== Summary"
printf '%-24s %6s %7s\n' pass tests failed
for tally in "$tallies"/*; do
    pass=${tally##*/}
    pass=${pass#* }
    [[ -s $tally ]] || { printf '%-24s %6s %7s\n' "$pass" '?' '?'; continue; }
    awk -F'|' -v pass="$pass" '
        !($1 in run) { parts[++count] = $1 }
        { run[$1] += $2; failed[$1] += $3 }
        END {
            for (i = 1; i <= count; ++i)
                printf "%-24s %6d %7d\n", pass (parts[i] == "" ? "" : ", " parts[i]), run[parts[i]], failed[parts[i]]
        }' "$tally"
done
failed=$(cat "$tallies"/* | failed_in /dev/stdin)
if ((failed > 0)); then
    echo "test.sh: $failed failed"
    exit 1
fi
