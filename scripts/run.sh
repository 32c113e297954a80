#!/usr/bin/env bash
# First run on a fresh machine: installs what the build needs, builds the plug-in (VST3, LV2 and
# CLAP) and krumb-render, installs them for this user (~/.vst3/Krumb.vst3, ~/.lv2/Krumb.lv2,
# ~/.clap/Krumb.clap and ~/.local/bin/krumb-render) and renders the built-in demo loop through the
# installed VST3.
# One line per step; the compiler's output stays in build/build.log.
# Usage: scripts/run.sh [DEMO_FILE]   (default ./krumb-demo.wav)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${KRUMB_BUILD_DIR:-$root/build}"
demo=$(realpath -m "${1:-krumb-demo.wav}")

source "$root/scripts/build-settings.sh"

"$root/scripts/setup.sh" build
"$root/scripts/build.sh" --quiet --target Krumb_VST3 Krumb_LV2 Krumb_CLAP krumb-render

# Copies a bundle (or the CLAP's one file) beside the old one first, then swaps, so a failed copy leaves the old one in place.
# A half-copied bundle is removed: LV2 hosts would load it from its hidden folder too.
install_bundle() {
    local bundle=$1 folder=$2
    local name staging
    name=$(basename "$bundle")
    staging="$folder/.$name.new"
    mkdir -p "$folder"
    rm -rf "$staging"
    cp -R "$bundle" "$staging" || { rm -rf "$staging"; return 1; }
    rm -rf "${folder:?}/$name"
    mv "$staging" "$folder/$name"
}

install_bundle "$(bundle_path "$build" VST3)" "$HOME/.vst3"
install_bundle "$(bundle_path "$build" LV2)" "$HOME/.lv2"
install_bundle "$(bundle_path "$build" CLAP)" "$HOME/.clap"

bin_dir="$HOME/.local/bin"
mkdir -p "$bin_dir"
install -m 755 "$build/tools/krumb-render" "$bin_dir/krumb-render"

echo "== Installed $HOME/.vst3/Krumb.vst3, $HOME/.lv2/Krumb.lv2, $HOME/.clap/Krumb.clap and $bin_dir/krumb-render"
# Float samples keep the soft clipper's peaks above full scale, which a 24-bit file would clip.
"$bin_dir/krumb-render" --demo "$demo" --bits float --quiet
echo "Listen to the demo: $demo"
case ":$PATH:" in
    *":$bin_dir:"*) ;;
    *) echo "Add $bin_dir to PATH to run krumb-render by name." ;;
esac
