#!/usr/bin/env bash
# Makes the build tree's Wine prefix, or brings it up to date, before any Windows program runs in
# it. Wine's server stays a few seconds after its last program has ended, and a program started
# meanwhile joins it and the desktop it made: one made in the tests without a display has none,
# and the desktop tests' programs could open no window there. So the server of the tests before
# is let end first, and the desktop tests start theirs on their own display.
#   wine-prefix.sh WINE_RUN PREFIX
set -euo pipefail
source "$(dirname "$0")/../support/desktop-waits.sh"
export WINEPREFIX=$2
timeout "$patience_seconds" wineserver -w
"$1" wineboot --init
