#!/usr/bin/env bash
# The Windows installer under Wine: a silent install puts the bundle and the renderer in place
# and registers the uninstaller; the renderer runs from the install folder, loads the installed
# plug-in and finds a user preset in the roaming application data folder; a silent uninstall
# leaves nothing of the installation behind and the user's presets in place.
#   installer.sh SETUP WINE_RUN WINEPREFIX VERSION
set -euo pipefail
setup=$1
wine_run=$2
export WINEPREFIX=$3
version=$4
drive_c="$WINEPREFIX/drive_c"
vst3="$drive_c/Program Files/Common Files/VST3"
vendor="$drive_c/Program Files/Quellbrook Labs"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Krumb'

failures=0
check() { # check WHAT COMMAND...
    local what=$1
    shift
    if "$@"; then echo "ok   $what"; else echo "FAIL $what"; failures=$((failures + 1)); fi
}
not() { ! "$@"; }
registered() { "$wine_run" reg query "$key" /v DisplayVersion /reg:64 2>/dev/null | grep -qF "$version"; }
finish() { wineserver -w; } # the installer's and uninstaller's own processes included

user=$("$wine_run" cmd /c 'echo %USERNAME%' | tr -d '\r')
presets="$drive_c/users/$user/AppData/Roaming/Application Support/Quellbrook Labs/Krumb/Presets/User"
work="$drive_c/krumb-installer-test"
rm -rf "$work" "$presets/Roaming Check.xml"
mkdir -p "$work" "$presets"
trap 'rm -rf "$work"' EXIT

"$wine_run" "$setup" /S
finish
check "the module in Common Files\\VST3" test -s "$vst3/Krumb.vst3/Contents/x86_64-win/Krumb.vst3"
check "the renderer in Program Files\\Quellbrook Labs\\Krumb" test -s "$vendor/Krumb/krumb-render.exe"
check "the uninstaller" test -s "$vendor/Krumb/Uninstall.exe"
check "the uninstaller registered with version $version" registered

# A preset only the roaming folder holds, as the plug-in saves it there on Windows.
printf '<?xml version="1.0" encoding="UTF-8"?>\r\n\r\n<KrumbState presetName="Roaming Check">\r\n  <PARAM id="twist" value="0.9"/>\r\n</KrumbState>\r\n' \
    >"$presets/Roaming Check.xml"
renderer='C:\Program Files\Quellbrook Labs\Krumb\krumb-render.exe'
rendered() {
    "$wine_run" "$renderer" --demo 'C:\krumb-installer-test\demo.wav' --preset "Roaming Check" --quiet \
        --plugin 'C:\Program Files\Common Files\VST3\Krumb.vst3' >/dev/null && test -s "$work/demo.wav"
}
check "the installed renderer renders through the installed plug-in with a roaming preset" rendered

"$wine_run" 'C:\Program Files\Quellbrook Labs\Krumb\Uninstall.exe' /S
finish
check "no bundle left" test ! -e "$vst3/Krumb.vst3"
check "no vendor folder left" test ! -e "$vendor"
check "no uninstaller registration left" not registered
check "the user's preset stays" test -s "$presets/Roaming Check.xml"
rm -f "$presets/Roaming Check.xml"

exit $((failures > 0))
