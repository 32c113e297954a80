#!/usr/bin/env bash
# Checks what the portable release's binaries ask of the system they load on, as the dynamic
# loader reads it: no glibc symbol version newer than 2.31, no libstdc++ (GLIBCXX, CXXABI)
# version at all, and no needed library but glibc's own and libfreetype.so.6, all for the
# architecture named (x86_64 by default, or aarch64). Names every offending symbol and library.
#   elf-facts.sh [--arch x86_64|aarch64] BINARY...
set -euo pipefail
arch=x86_64
if [[ ${1:-} == --arch ]]; then arch=$2; shift 2; fi
case "$arch" in
    x86_64) machine='Advanced Micro Devices X86-64' loader='ld-linux-x86-64\.so\.2' ;;
    aarch64) machine=AArch64 loader='ld-linux-aarch64\.so\.1' ;;
    *) echo "elf-facts: unknown architecture '$arch'" >&2; exit 2 ;;
esac
allowed_libraries="^(libc|libm|libdl|libpthread|librt)\\.so\\.[0-9]+\$|^$loader\$|^libfreetype\\.so\\.6\$"
newest_glibc=2.31

problems=0
for binary in "$@"; do
    [[ -f $binary ]] || { echo "$binary: missing"; problems=1; continue; }
    found=$(readelf -h "$binary" | sed -n 's/^ *Machine: *//p')
    if [[ $found != "$machine" ]]; then
        echo "$binary: its machine is $found, not $machine"
        problems=1
    fi
    while read -r library; do
        if [[ ! $library =~ $allowed_libraries ]]; then
            echo "$binary: needs $library"
            problems=1
        fi
    done < <(readelf -d "$binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
    # The dynamic symbols with their versions, defined or needed: "name version".
    while read -r version symbol; do
        case "$version" in
            GLIBC_*)
                if [[ $(printf '%s\n%s\n' "${version#GLIBC_}" "$newest_glibc" | sort -V | tail -n 1) != "$newest_glibc" ]]; then
                    echo "$binary: $symbol needs $version (newer than GLIBC_$newest_glibc)"
                    problems=1
                fi ;;
            GLIBCXX_*|CXXABI_*)
                echo "$binary: $symbol needs $version (libstdc++)"
                problems=1 ;;
        esac
    done < <(objdump -T "$binary" | sed -n 's/.*[[:space:]](\{0,1\}\(GLIBC[A-Z]*_[0-9.]*\|CXXABI_[0-9.]*\))\{0,1\}[[:space:]]\{1,\}\([^[:space:]]*\)$/\1 \2/p')
    echo "$binary: checked"
done
exit $problems
