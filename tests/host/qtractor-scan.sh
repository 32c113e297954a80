#!/usr/bin/env bash
# Debian's Qtractor finds the built CLAP as it finds plug-ins: its scanner program reads a line
# "CLAP:<file>" on standard input for each file and prints a line for each plug-in in it,
#   CLAP|<name>|<audio ins>:<audio outs>|<MIDI ins>:<MIDI outs>|<parameters in>:<out>|<flags>|<file>|<index>|<id>
# counting the channels of the main audio ports. It must list Krumb, stereo in and out, with its
# nine parameters, among the flags those named (GUI: Qtractor offers the plug-in's editor, which
# it decides from a host just like the scanner's, offering no extensions; EXT: a state; RT).
# No display: Qtractor scans without one.
#   qtractor-scan.sh SCANNER CLAP FLAG...
set -uo pipefail
scanner=$1
clap=$2
shift 2
failures=0
expect() { # expect WHAT ACTUAL EXPECTED
    if [[ $2 != "$3" ]]; then
        printf 'FAIL %s\n  expected: %s\n  actual:   %s\n' "$1" "$3" "$2"
        failures=$((failures + 1))
    else
        printf 'ok   %s: %s\n' "$1" "$2"
    fi
}

home=$(mktemp -d --tmpdir krumb-qtractor-scan.XXXXXX)
trap 'rm -rf "$home"' EXIT
listing=$(printf 'CLAP:%s\n' "$clap" | HOME=$home timeout 60 "$scanner" 2>"$home/errors")
expect "the scanner's exit code" "$?" "0"
echo "$listing"
expect "plug-ins listed" "$(grep -c '^CLAP|' <<<"$listing")" "1"

IFS='|' read -r kind name audio midi parameters flags file index _ <<<"$(grep -m1 '^CLAP|' <<<"$listing")"
expect "kind" "$kind" "CLAP"
expect "name" "$name" "Krumb"
expect "audio inputs:outputs" "$audio" "2:2"
expect "MIDI inputs:outputs" "$midi" "0:0"
expect "parameters in:out" "$parameters" "9:0"
for flag in "$@"; do
    expect "flag $flag among $flags" "$(tr ',' '\n' <<<"$flags" | grep -cx "$flag")" "1"
done
expect "file" "$file" "$clap"
expect "index" "$index" "0"
((failures == 0)) || { echo "the scanner's standard error:"; cat "$home/errors"; }
exit $((failures > 0))
