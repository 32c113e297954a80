#!/usr/bin/env bash
# Runs a command on a private X display: Xvfb with the openbox window manager (JUCE windows only
# show once a window manager has announced itself). Fails with one line, and what the failing
# program said, if either does not start.
#   scripts/with-display.sh COMMAND [ARG...]
set -euo pipefail

logs=$(mktemp -d)
xvfb_pid=
openbox_pid=
# The servers are waited for: an Xvfb still shutting down removes its socket, which has the same
# name as that of a server the next run may already have started on the freed display number.
trap 'kill $openbox_pid $xvfb_pid 2>/dev/null || true; wait $openbox_pid $xvfb_pid 2>/dev/null || true; rm -rf "$logs"' EXIT

# wait_for <what> <pid> <log> <check...>: up to 30 s for the check to pass, while the program runs.
wait_for() {
    local what=$1 pid=$2 log=$3
    shift 3
    for _ in $(seq 300); do
        "$@" && return
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    echo "with-display: $what did not start${DISPLAY:+ on $DISPLAY}" >&2
    sed 's/^/  /' "$log" >&2
    exit 1
}

# Xvfb picks a free display number itself and writes it once it accepts connections, so runs
# side by side never meet on one display.
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$logs/display" >"$logs/xvfb.log" 2>&1 &
xvfb_pid=$!
wait_for Xvfb "$xvfb_pid" "$logs/xvfb.log" test -s "$logs/display"
export DISPLAY=":$(head -n 1 "$logs/display")"

wm_announced() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
openbox >"$logs/openbox.log" 2>&1 &
openbox_pid=$!
wait_for "the openbox window manager" "$openbox_pid" "$logs/openbox.log" wm_announced

"$@"
