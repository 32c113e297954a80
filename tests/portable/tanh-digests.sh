#!/usr/bin/env bash
# The engine's tanh of another architecture's build gives the recorded reference's bits, with
# denormals kept and flushed: krumb-tanh-digests, run in that architecture's root (under the
# emulator), prints the same slice digests as the reference holds. By default the slices that
# hold every threshold of the tanh and of the expm1 it calls, of both signs (20 of the 256
# slices); with --all every one of the 2^32 inputs (about 26 minutes of CPU under the emulator).
# Names every slice that differs.
#   tanh-digests.sh IN_ROOT ROOT TOOL REFERENCE [--all]
set -euo pipefail
in_root=$1 root=$2 tool=$3 reference=$4
[[ -x $tool ]] || { echo "$tool: missing (scripts/build-portable.sh builds it)"; exit 1; }
# Denormals and zero, 2^-55, 2^-25, ln2 / 2 to 1, the k = 23 and k = 56 ends of expm1, 22, the
# largest values, infinities and NaNs.
slices=()
if [[ ${5:-} != --all ]]; then
    for magnitude in 00 24 32 33 3e 3f 40 41 42 7f; do
        slices+=("$magnitude" "$(printf '%02x' $((0x$magnitude | 0x80)))")
    done
fi
digests=$("$in_root" "$root" --bind "$(dirname "$tool")" -- "$tool" ${slices[@]+"${slices[@]}"} | sort)
# The reference was written with CR LF line ends.
wanted=$(tr -d '\r' <"$reference" | awk -v only=" ${slices[*]:-} " 'only == "  " || index(only, " " $2 " ")' | sort)
differing=$(diff <(echo "$digests") <(echo "$wanted") | sed -n 's/^< \([a-z]*\) \([0-9a-f]*\) .*/\1 \2/p' || true)
if [[ -n $differing ]]; then
    while read -r mode slice; do
        echo "denormals $mode: some input from 0x${slice}000000 to 0x${slice}ffffff gives other bits than the reference"
    done <<<"$differing"
    exit 1
fi
[[ $(wc -l <<<"$digests") -eq $(wc -l <<<"$wanted") ]] ||
    { echo "the tool printed $(wc -l <<<"$digests") digests, the reference has $(wc -l <<<"$wanted")"; exit 1; }
echo "$(wc -l <<<"$digests") slices of inputs give the reference's bits"
