#!/usr/bin/env bash
# Runs a build tree's CTest tests in two passes: first every test but the desktop ones, side by
# side and with no X display at all; then the desktop tests (real windows, screenshots, typed
# keys, counted wake-ups), one at a time, on a private display (scripts/with-display.sh).
#   scripts/ctest.sh TREE [--leave-out LABEL] [CTEST_ARGUMENT...]
# The arguments narrow both passes (-R, -L, ...); --leave-out runs none of the tests whose labels
# match LABEL (a regular expression, as for -LE: CTest excludes only a test that matches every
# -LE given, so this one joins the passes' own). A pass with nothing to run is left out; a run
# with nothing at all to run fails. Both passes run even when the first fails.
# With KRUMB_TEST_TALLY naming a file, each pass adds a line to it, as CTest counted it:
#   PASS|TESTS RUN|FAILED       (PASS is empty for the first pass, "desktop" for the second)
# which is how scripts/test.sh makes its table.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$1"
shift
leave_out=
if [[ ${1:-} == --leave-out ]]; then
    leave_out=$2
    shift 2
fi

# selected <ctest arguments...>: how many tests they select.
selected() { ctest -N "$@" | sed -n 's/^Total Tests: //p'; }

others=(-LE "desktop${leave_out:+|$leave_out}" "$@")
desktop=(-L desktop ${leave_out:+-LE "$leave_out"} "$@")
others_count=$(selected "${others[@]}")
desktop_count=$(selected "${desktop[@]}")
if ((others_count + desktop_count == 0)); then
    echo "ctest.sh: no tests in $PWD match ${*:-(no arguments)}" >&2
    exit 1
fi

# tally PASS COMMAND...: runs the command, its output shown as it comes, and adds the counts of
# CTest's last line ("N% tests passed, F tests failed out of R") to the tally.
tally() {
    local pass=$1 output status=0
    shift
    output=$(mktemp)
    "$@" | tee "$output" || status=$?
    if [[ -n ${KRUMB_TEST_TALLY:-} ]]; then
        sed -nE "s/^[0-9]+% tests passed, ([0-9]+) tests failed out of ([0-9]+)\$/$pass|\2|\1/p" "$output" >>"$KRUMB_TEST_TALLY"
    fi
    rm -f "$output"
    return "$status"
}

status=0
if ((others_count > 0)); then
    echo "-- $others_count tests without a display"
    # JUCE connects to ":0" when DISPLAY is unset: "none" names no display at all.
    DISPLAY=none tally "" ctest --output-on-failure -j"$(nproc)" "${others[@]}" || status=1
fi
if ((desktop_count > 0)); then
    echo "-- $desktop_count desktop tests, one at a time on a private X display"
    tally desktop "$root/scripts/with-display.sh" ctest --output-on-failure "${desktop[@]}" || status=1
fi
exit "$status"
