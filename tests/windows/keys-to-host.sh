#!/usr/bin/env bash
# Under Wine, keys the editor does not use reach the host's window (JUCE's Windows window posts a
# key no control used to its parent window) and Escape gives the keyboard back to the host.
# krumb-editor-shot.exe holds the editor in its window and writes each key that window receives
# to a file; xdotool clicks the twist knob, which takes the keyboard, and types as a person would. The host's JUCE has the key from each window on the
# way up (and the character message with it), so a key may be listed more than once: what counts
# is which keys arrive, in order. Under Wine the window paints once only, so the knob's turn
# cannot be seen: that the arrow key the knob uses never reaches the host shows it stayed there.
#   keys-to-host.sh WINE-RUN EDITOR-SHOT.EXE PLUGIN   (Krumb.vst3 or Krumb.clap, as a Linux path)
set -uo pipefail
wine_run=$1
shot=$2
bundle=$3
work=$(mktemp -d)
trap 'touch "$work/done"; wait; rm -rf "$work"' EXIT

HOME=$work "$wine_run" "$shot" "Z:$work/shot.png" --plugin "Z:$bundle" --hold-until "Z:$work/done" \
    --keys-to "Z:$work/keys.txt" >"$work/output.txt" 2>&1 &
program=$!

window=
for _ in $(seq 600); do
    window=$(xdotool search --onlyvisible --pid "$program" --name '^Krumb$' 2>/dev/null | head -1)
    [[ -n $window ]] && break
    kill -0 "$program" 2>/dev/null || break
    sleep 0.1
done
[[ -n $window ]] || { echo "FAIL the editor's window did not appear"; cat "$work/output.txt"; exit 1; }

xdotool windowactivate --sync "$window"
eval "$(xdotool getwindowgeometry --shell "$window")"
# The twist knob's centre: canvas (108, 253) at the scale the window opens at, 1.0.
xdotool mousemove $((X + 108)) $((Y + 253)) click 1
sleep 0.5
xdotool key --delay 200 space a F5 ctrl+s Right

# The distinct keys the host has received, in the order they first arrived (the file has Windows
# line ends).
arrived_keys() { tr -d '\r' <"$work/keys.txt" 2>/dev/null | awk '!seen[$0]++' | paste -sd' '; }

wanted="spacebar A F5 ctrl + S"
for _ in $(seq 100); do
    [[ $(arrived_keys) == "$wanted" ]] && break
    sleep 0.1
done
sleep 0.5 # a key the host should not have had would be here by now
arrived=$(arrived_keys)

if [[ $arrived != "$wanted" ]]; then
    printf 'FAIL the keys the host received\n  expected: %s\n  actual:   %s\n' "$wanted" "$arrived"
    exit 1
fi
echo "ok   the host received the keys the knob does not use: $arrived; the arrow stayed with the knob"

# Escape gives the keyboard back to the host's window: the arrow now reaches the host.
xdotool key --delay 200 Escape Right
for _ in $(seq 100); do
    [[ $(arrived_keys) == *"cursor right" ]] && break
    sleep 0.1
done
arrived=$(arrived_keys)
if [[ $arrived != *"cursor right" ]]; then
    printf 'FAIL after Escape the arrow did not reach the host\n  the host received: %s\n' "$arrived"
    exit 1
fi
echo "ok   after Escape the host has the keyboard: $arrived"
