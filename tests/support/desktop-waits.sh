# What the desktop tests written in shell share (sourced): the patience of every desktop test
# (desktopPatienceMs, read from DesktopPatience.h), waits for what another process shows, and
# keys typed into a window only while it has the keyboard.

patience_seconds=$(($(sed -n 's/^constexpr int desktopPatienceMs = \([0-9]*\);$/\1/p' \
    "$(dirname "${BASH_SOURCE[0]}")/DesktopPatience.h") / 1000))

# wait_until COMMAND...: looks every tenth of a second until COMMAND succeeds, within the
# patience; whether it did.
wait_until() {
    local deadline=$((SECONDS + patience_seconds))
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
}

# finds_window TITLE [PID]: whether a mapped window titled exactly TITLE (of the process PID) is
# there now; the first one's X window id in `found`. A search can fail while windows come and go
# (the title is its last argument).
finds_window() {
    found=$(xdotool search --onlyvisible ${2:+--pid "$2"} --name "^$1\$" 2>/dev/null | head -n 1)
    [[ -n $found ]]
}

# shown_window TITLE [PID]: waits for such a window and prints its X window id.
shown_window() {
    wait_until finds_window "$@" && echo "$found"
}

# has_keyboard WINDOW: whether the X server gives the keyboard to the window.
has_keyboard() { [[ $(xdotool getwindowfocus 2>/dev/null) == "$1" ]]; }

# gone WINDOW: whether the window is no longer on the screen (unmapped or destroyed).
gone() { ! xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }

# ended PID: whether the process has ended.
ended() { ! kill -0 "$1" 2>/dev/null; }

# type_into WINDOW KEY...: waits until the window has the keyboard, then types the keys as the
# keyboard does (XTEST), pressed and released by the X server whatever the window does meanwhile.
# Never `xdotool key --window`: it presses a key by XTEST while the window has the keyboard but
# sends the release to the window (XSendEvent) once it has not, so a key that closes its window
# stays held down in the X server, which repeats it into every window that comes next.
type_into() {
    local window=$1
    shift
    [[ -n $window ]] && wait_until has_keyboard "$window" && xdotool key "$@"
}

# type_until_gone WINDOW KEY: types KEY into the window, again each second it stays, until it has
# gone, within the patience: for a button that takes the key only once its page has enabled it.
type_until_gone() {
    local window=$1 key=$2 deadline=$((SECONDS + patience_seconds))
    [[ -n $window ]] || return 1
    until gone "$window"; do
        ((SECONDS < deadline)) || return 1
        has_keyboard "$window" && xdotool key "$key"
        for _ in {1..10}; do
            gone "$window" && return 0
            sleep 0.1
        done
    done
}
