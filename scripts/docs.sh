#!/usr/bin/env bash
# Regenerates the README's pictures in docs/ from the built plug-in:
#   editor.png           the editor at scale 1.0, from the VST3 bundle, by krumb-editor-shot
#   editor-playing.png   the same while the demo loop plays through the plug-in
#   sound-<preset>.png   the demo loop's waveform and spectrogram, dry and through two factory
#                        presets, rendered by krumb-render and drawn with sox and gnuplot
# Sets up what it needs; the screenshots are taken on a private X display (scripts/with-display.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${KRUMB_BUILD_DIR:-$root/build}"
docs="$root/docs"

source "$root/scripts/build-settings.sh"

"$root/scripts/setup.sh" docs
"$root/scripts/build.sh" --quiet --target Krumb_VST3 krumb-render krumb-editor-shot >/dev/null

bundle=$(bundle_path "$build" VST3)
render="$build/tools/krumb-render"
shot="$build/tools/krumb-editor-shot"
work=$(mktemp -d)
# A private home: the presets come from the plug-in's own factory table, the user's stay untouched.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
mkdir -p "$HOME"

trap 'rm -rf "$work"' EXIT

# PNGs without time stamps, so that unchanged pictures stay byte for byte the same.
png_options=(-define png:exclude-chunks=date,time +set date:create +set date:modify)

"$root/scripts/with-display.sh" "$shot" "$work/editor.png" --scale 1.0 --plugin "$bundle"
"$root/scripts/with-display.sh" "$shot" "$work/editor-playing.png" --scale 1.0 --play --plugin "$bundle"
for picture in editor editor-playing; do
    convert "$work/$picture.png" "${png_options[@]}" "$docs/$picture.png"
done

# waveform WAV TITLE PNG WIDTH: the mono sum's lowest and highest sample in each pixel column.
waveform() {
    local wav=$1 title=$2 png=$3 width=$4
    local samples rate
    samples=$(soxi -s "$wav")
    rate=$(soxi -r "$wav")
    sox "$wav" -t dat - remix - |
        awk -v columns=600 -v samples="$samples" -v rate="$rate" '
            /^;/ { next }
            { column = int(n++ * columns / samples)
              if (!(column in low) || $2 < low[column]) low[column] = $2
              if (!(column in high) || $2 > high[column]) high[column] = $2 }
            END { for (c = 0; c < columns; ++c) printf "%.4f %.5f %.5f\n", c * samples / columns / rate, low[c], high[c] }' \
            >"$work/wave.dat"
    gnuplot <<GNUPLOT
set terminal pngcairo size $width,220 background rgb '#1a1722' font 'DejaVu Sans,10'
set output '$png'
set title '$title' textcolor rgb '#e8e4f0'
set border 3 linecolor rgb '#8a8498'
set tics nomirror textcolor rgb '#b8b2c6'
set xlabel 'seconds' textcolor rgb '#b8b2c6'
set yrange [-1:1]
set xrange [0:$(awk -v samples="$samples" -v rate="$rate" 'BEGIN { print samples / rate }')]
unset key
plot '$work/wave.dat' using 1:2:3 with filledcurves fillcolor rgb '#ff8a3d'
GNUPLOT
}

# picture WAV TITLE PNG: the waveform above the spectrogram.
picture() {
    local wav=$1 title=$2 png=$3
    sox "$wav" -n remix - spectrogram -x 560 -y 240 -z 90 -t "$title" -c " " -o "$work/spectrogram.png"
    waveform "$wav" "$title" "$work/waveform.png" "$(identify -format %w "$work/spectrogram.png")"
    convert "$work/waveform.png" "$work/spectrogram.png" -background '#000000' -gravity center -append "$png"
}

"$render" --demo "$work/dry.wav" --passthrough --plugin "$bundle" --quiet
picture "$work/dry.wav" "The demo loop, dry" "$work/dry.png"

for preset in "Machine Jam" "Chrome Teeth"; do
    name=$(tr 'A-Z ' 'a-z-' <<<"$preset")
    "$render" --demo "$work/$name.wav" --preset "$preset" --plugin "$bundle" --quiet
    picture "$work/$name.wav" "Through \"$preset\"" "$work/$name.png"
    convert "$work/dry.png" "$work/$name.png" +append "${png_options[@]}" "$docs/sound-$name.png"
done

echo "Wrote docs/editor.png, docs/editor-playing.png, docs/sound-machine-jam.png and docs/sound-chrome-teeth.png"
