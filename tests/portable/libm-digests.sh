#!/usr/bin/env bash
# The C library functions the engine calls give the same bits in another architecture's root
# (its glibc, under the emulator) as on this machine (x86-64, the glibc the golden renders were
# recorded with), over the arguments the engine can give them: krumb-libm-digests of both builds
# print the same lines. Names every run of arguments that differs.
#   libm-digests.sh IN_ROOT ROOT TOOL NATIVE_TOOL [STRIDE]
set -euo pipefail
in_root=$1 root=$2 tool=$3 native=$4 stride=${5:-1}
for program in "$tool" "$native"; do
    [[ -x $program ]] || { echo "$program: missing"; exit 1; }
done
theirs=$("$in_root" "$root" --bind "$(dirname "$tool")" -- "$tool" "$stride")
ours=$("$native" "$stride")
differing=$(diff <(echo "$theirs") <(echo "$ours") | sed -n 's/^< \([a-z+-]*\) \([0-9]*\) .*/\1 \2/p' || true)
if [[ -n $differing ]]; then
    while read -r function run; do
        echo "$function: an argument of run $run of 32 gives other bits than on this machine"
    done <<<"$differing"
    exit 1
fi
[[ $(wc -l <<<"$theirs") -eq $(wc -l <<<"$ours") ]] || { echo "the two printed different numbers of digests"; exit 1; }
echo "$(wc -l <<<"$ours") runs of arguments give this machine's bits (stride $stride over the float arguments)"
