#!/usr/bin/env bash
# Under Wine, keys the editor does not use reach the host's window (JUCE's Windows window posts a
# key no control used to its parent window) and Escape gives the keyboard back to the host.
# krumb-editor-shot.exe holds the editor in its window and writes each key that window receives
# to a file; xdotool clicks the twist knob, which takes the keyboard, and types as a person would.
# The host's JUCE has the key from each window on the way up (and the character message with it),
# so a key may be listed more than once: what counts is which keys arrive, in order. Under Wine the
# window paints once only, so the knob's turn cannot be seen: that the arrow key the knob uses
# never reaches the host, while a key typed after it does, shows it stayed there. The window takes
# the click and the keys in the order they were typed, so none waits for the one before.
#   keys-to-host.sh WINE-RUN EDITOR-SHOT.EXE PLUGIN   (Krumb.vst3 or Krumb.clap, as a Linux path)
set -uo pipefail
source "$(dirname "$0")/../support/desktop-waits.sh"
wine_run=$1
shot=$2
bundle=$3
work=$(mktemp -d)
trap 'touch "$work/done"; wait; rm -rf "$work"' EXIT

HOME=$work "$wine_run" "$shot" "Z:$work/shot.png" --plugin "Z:$bundle" --hold-until "Z:$work/done" \
    --keys-to "Z:$work/keys.txt" >"$work/output.txt" 2>&1 &
program=$!

window=$(shown_window Krumb "$program")
[[ -n $window ]] || { echo "FAIL the editor's window did not appear"; cat "$work/output.txt"; exit 1; }

timeout "$patience_seconds" xdotool windowactivate "$window"
wait_until has_keyboard "$window" || { echo "FAIL the editor's window never had the keyboard"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$window")"
# The twist knob's centre: canvas (108, 253) at the scale the window opens at, 1.0.
xdotool mousemove $((X + 108)) $((Y + 253)) click 1
# b, which the knob does not use, comes after the arrow: once it has arrived, so would have the arrow.
type_into "$window" --delay 200 space a F5 ctrl+s Right b

# The distinct keys the host has received, in the order they first arrived (the file has Windows
# line ends).
arrived_keys() { tr -d '\r' <"$work/keys.txt" 2>/dev/null | awk '!seen[$0]++' | paste -sd' '; }
has_arrived() { [[ " $(arrived_keys) " == *" $1 "* ]]; }

wanted="spacebar A F5 ctrl + S B"
wait_until has_arrived B
arrived=$(arrived_keys)

if [[ $arrived != "$wanted" ]]; then
    printf 'FAIL the keys the host received\n  expected: %s\n  actual:   %s\n' "$wanted" "$arrived"
    exit 1
fi
echo "ok   the host received the keys the knob does not use: $arrived; the arrow stayed with the knob"

# Escape gives the keyboard back to the host's window: the arrow now reaches the host.
type_into "$window" --delay 200 Escape Right
wait_until has_arrived "cursor right"
arrived=$(arrived_keys)
if [[ $arrived != *"cursor right" ]]; then
    printf 'FAIL after Escape the arrow did not reach the host\n  the host received: %s\n' "$arrived"
    exit 1
fi
echo "ok   after Escape the host has the keyboard: $arrived"
