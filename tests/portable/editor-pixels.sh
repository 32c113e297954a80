#!/usr/bin/env bash
# The editor's first paint through the aarch64 VST3, run under the emulator in the arm64 root, is
# the x86-64 editor's: each portable build's krumb-editor-shot opens that build's bundle in the
# Debian 11 root of its architecture (the same fonts and FreeType in both), on a display of its
# own (scripts/with-display.sh), and the two screenshots are compared: the same size, and equal
# pixel for pixel.
#   with-display.sh editor-pixels.sh IN_ROOT X86_64_BUILD AARCH64_BUILD
set -euo pipefail
in_root=$1 x86_64=$2 aarch64=$3
[[ -n ${DISPLAY:-} && $DISPLAY != none ]] || { echo "editor-pixels: needs the X display (a desktop test)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# shot <build> <arch>: the editor at scale 1.0, as <arch>.png.
shot() {
    local build=$1 arch=$2
    mkdir -p "$work/home-$arch"
    "$in_root" "$build/root" --bind "$build" --bind "$work" --bind /tmp/.X11-unix -- \
        env DISPLAY="$DISPLAY" HOME="$work/home-$arch" "$build/tools/krumb-editor-shot" "$work/$arch.png" --scale 1.0 \
        --plugin "$build/plugin/Krumb_artefacts/Release/VST3/Krumb.vst3"
    [[ -s $work/$arch.png ]] || { echo "editor-pixels: the $arch editor gave no screenshot"; exit 1; }
}
shot "$x86_64" x86_64
shot "$aarch64" aarch64

size() { identify -format '%wx%h' "$1"; }
[[ $(size "$work/x86_64.png") == "$(size "$work/aarch64.png")" ]] ||
    { echo "the aarch64 editor is $(size "$work/aarch64.png"), the x86-64 one $(size "$work/x86_64.png")"; exit 1; }
differing=$(compare -metric AE "$work/x86_64.png" "$work/aarch64.png" null: 2>&1 || true)
[[ $differing =~ ^[0-9]+$ ]] || { echo "editor-pixels: compare failed: $differing"; exit 1; }
if ((differing > 0)); then
    echo "$differing of the aarch64 editor's pixels differ from the x86-64 editor's"
    exit 1
fi
echo "the aarch64 editor's $(size "$work/aarch64.png") pixels equal the x86-64 editor's"
