#!/usr/bin/env bash
# A Windows program's or module's version resource as Explorer's Properties > Details shows it,
# decompiled with MinGW's windres. Each expectation is NAME|VALUE: FILEVERSION and PRODUCTVERSION
# (as "1,0,3,0"), Translation (as "0x409, 1200") or a string field.
#   version-resource.sh FILE NAME|VALUE...
set -uo pipefail
file=$1
shift
resource=$(x86_64-w64-mingw32-windres -i "$file" -O rc 2>&1)
failures=0
for expectation in "$@"; do
    name=${expectation%%|*} expected=${expectation#*|}
    case $name in
        FILEVERSION | PRODUCTVERSION)
            # windres leaves out a version of 0.0.0.0.
            actual=$(grep -oE "^ *$name [0-9, ]+" <<<"$resource" | sed -E "s/^ *$name //" | tr -d ' ')
            actual=${actual:-0,0,0,0} ;;
        Translation) actual=$(grep -oE 'VALUE "Translation", 0x[0-9a-fA-F]+, [0-9]+' <<<"$resource" | sed 's/.*", //') ;;
        *) actual=$(grep -oE "VALUE \"$name\", \"[^\"]*\"" <<<"$resource" | sed -E 's/.*, "(.*)"/\1/') ;;
    esac
    if [[ $actual == "$expected" ]]; then
        printf 'ok   %s: %s\n' "$name" "$actual"
    else
        printf 'FAIL %s of %s\n  expected: %s\n  actual:   %s\n' "$name" "$file" "$expected" "$actual"
        failures=$((failures + 1))
    fi
done
exit $((failures > 0))
