#!/usr/bin/env bash
# First run on a fresh machine: installs what the build needs, builds the plug-in and krumb-render,
# installs both for this user (~/.vst3/Krumb.vst3 and ~/.local/bin/krumb-render) and renders the
# built-in demo loop through the installed plug-in.
# Usage: scripts/run.sh [DEMO_FILE]   (default ./krumb-demo.wav)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${KRUMB_BUILD_DIR:-$root/build}"
demo=$(realpath -m "${1:-krumb-demo.wav}")

"$root/scripts/setup.sh"
"$root/scripts/build.sh" --target Krumb_VST3 krumb-render

vst3_dir="$HOME/.vst3"
bin_dir="$HOME/.local/bin"
mkdir -p "$vst3_dir" "$bin_dir"

# Copy beside the old bundle first, then swap, so a failed copy leaves the old one in place.
staging="$vst3_dir/.Krumb.vst3.new"
rm -rf "$staging"
cp -R "$build/plugin/Krumb_artefacts/Release/VST3/Krumb.vst3" "$staging"
rm -rf "$vst3_dir/Krumb.vst3"
mv "$staging" "$vst3_dir/Krumb.vst3"
install -m 755 "$build/tools/krumb-render" "$bin_dir/krumb-render"

echo "Installed $vst3_dir/Krumb.vst3 and $bin_dir/krumb-render"
"$bin_dir/krumb-render" --demo "$demo"
echo "Listen to the demo: $demo"
case ":$PATH:" in
    *":$bin_dir:"*) ;;
    *) echo "Add $bin_dir to PATH to run krumb-render by name." ;;
esac
