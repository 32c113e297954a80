#!/usr/bin/env bash
# Whether Debian's Qtractor offers Krumb's editor: Qtractor decides it once, from the plug-in's
# gui.is_api_supported for X11 asked under a host that offers no extensions at all (its scanner
# program's, and its own plug-in type's), and opens no editor for a plug-in that said no there.
# The scanner reads "CLAP:<file>" on standard input and prints a line for each plug-in,
#   CLAP|<name>|<audio ins>:<outs>|<MIDI ins>:<outs>|<parameters in>:<out>|<flags>|<file>|<index>|<id>
# whose flags hold GUI for an editor (EXT is a state, RT real-time). (The rest of the line:
# ClapDescription.QtractorsScannerListsKrumbWithTwoInputsAndTwoOutputs.) No display: Qtractor
# scans without one.
#   qtractor-scan.sh SCANNER CLAP
set -uo pipefail
scanner=$1
clap=$2
home=$(mktemp -d --tmpdir krumb-qtractor-scan.XXXXXX)
trap 'rm -rf "$home"' EXIT

listing=$(printf 'CLAP:%s\n' "$clap" | HOME=$home timeout 60 "$scanner" 2>"$home/errors")
code=$?
echo "$listing"
IFS='|' read -r _ name _ _ _ flags _ <<<"$(grep -m1 '^CLAP|' <<<"$listing")"
if ((code != 0)) || [[ $name != Krumb ]]; then
    echo "FAIL the scanner (exit code $code) lists no Krumb"
    cat "$home/errors"
    exit 1
fi
if ! tr ',' '\n' <<<"$flags" | grep -qx GUI; then
    echo "FAIL Qtractor offers no editor for Krumb: its flags are $flags, without GUI"
    exit 1
fi
echo "ok   Qtractor offers Krumb's editor: its flags are $flags"
