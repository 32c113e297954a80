#!/usr/bin/env bash
# A Windows plug-in module as a host and Windows itself see it: its exports, the DLLs it needs
# and, given the project's version, its version resource, read with MinGW's binutils.
#   module-file.sh MODULE EXPORTS [VERSION]
#   (Krumb.vst3/Contents/x86_64-win/Krumb.vst3 or Krumb.clap; its entry points, sorted, separated by spaces)
set -uo pipefail
module=$1
expected_exports=$2
version=${3:-}
failures=0
expect() { # expect WHAT ACTUAL EXPECTED
    if [[ $2 != "$3" ]]; then
        printf 'FAIL %s\n  expected: %s\n  actual:   %s\n' "$1" "$3" "$2"
        failures=$((failures + 1))
    else
        printf 'ok   %s: %s\n' "$1" "$2"
    fi
}

headers=$(x86_64-w64-mingw32-objdump -p "$module") || { echo "objdump cannot read $module"; exit 1; }
expect "file format" "$(grep -m1 -o 'file format [a-z0-9-]*' <<<"$headers")" "file format pei-x86-64"
expect "a DLL" "$(grep -cxP '\tDLL' <<<"$headers")" "1"

# Exactly the format's entry points, nothing of the code inside.
exports=$(sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$headers" | grep -oE '^\s*\[ *[0-9]+\] +\S+' |
    awk '{print $NF}' | sort | paste -sd' ')
expect "exports" "$exports" "$expected_exports"

# Only DLLs every Windows has: nothing of MinGW's runtime (libstdc++, libgcc, winpthread) or zlib.
system_dlls=(advapi32.dll comdlg32.dll dxgi.dll gdi32.dll imm32.dll kernel32.dll msvcrt.dll ole32.dll oleaut32.dll
    rpcrt4.dll shell32.dll shlwapi.dll user32.dll version.dll wininet.dll winmm.dll ws2_32.dll wsock32.dll)
imports=$(grep -oE 'DLL Name: \S+' <<<"$headers" | awk '{print tolower($3)}' | sort -u)
foreign=$(for dll in $imports; do [[ " ${system_dlls[*]} " == *" $dll "* ]] || echo "$dll"; done | paste -sd' ')
expect "imports outside Windows" "$foreign" ""
expect "imports kernel32.dll" "$(grep -cx kernel32.dll <<<"$imports")" "1"

# The version resource, for a module that carries one.
[[ -z $version ]] && exit $((failures > 0))
"$(dirname "$0")/version-resource.sh" "$module" "FILEVERSION|${version//./,},0" "PRODUCTVERSION|0,0,0,0" "Translation|0x409, 1252" \
    "CompanyName|Quellbrook Labs" "FileDescription|Krumb" "FileVersion|$version" "ProductName|Krumb" "ProductVersion|$version" ||
    failures=$((failures + 1))

exit $((failures > 0))
