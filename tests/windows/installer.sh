#!/usr/bin/env bash
# The Windows installer and uninstaller under Wine, run silently as scripts and deployment tools
# run them, judged by their exit codes and by what they leave:
# - an install puts the VST3 bundle, the CLAP and the renderer in place, registers the uninstaller with its
#   Add/Remove Programs details and puts the renderer's folder on the PATH, so a new cmd finds
#   krumb-render by its name; the renderer loads each installed plug-in and finds a user preset in
#   the roaming application data folder;
# - while a host holds the VST3 module or the CLAP loaded (krumb-hold-module.exe stands in for
#   the DAW), an install and an uninstall both exit non-zero and change nothing, the uninstaller
#   keeping itself and its Add/Remove Programs entry;
# - once the host lets go, an uninstall exits 0 and leaves nothing of the installation behind,
#   PATH entry included, and the user's presets in place, all done by the time it exits: an
#   install right after it keeps its uninstaller;
# - a repair with fewer parts removes the parts left out (the CLAP with its folder), with their
#   PATH entry and size;
# - Cancel on the "already installed" box exits 1, as any cancel does;
# - uninstalling through its pages leaves nothing either.
# Each step waits for what it needs (a window mapped and given the keyboard, a program ended),
# within the desktop tests' patience.
#   installer.sh SETUP WINE_RUN WINEPREFIX VERSION HOLD_MODULE
set -uo pipefail
source "$(dirname "$0")/../support/desktop-waits.sh"
setup=$1
wine_run=$2
export WINEPREFIX=$3
version=$4
holder=$5
drive_c="$WINEPREFIX/drive_c"
vst3="$drive_c/Program Files/Common Files/VST3"
vendor="$drive_c/Program Files/Quellbrook Labs"
module="$vst3/Krumb.vst3/Contents/x86_64-win/Krumb.vst3"
clap_folder="$drive_c/Program Files/Common Files/CLAP"
clap="$clap_folder/Krumb.clap"
install_folder='C:\Program Files\Quellbrook Labs\Krumb'
uninstaller="$install_folder\\Uninstall.exe"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Krumb'
environment='HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\Environment'

failures=0
check() { # check WHAT COMMAND...
    local what=$1
    shift
    if "$@"; then echo "ok   $what"; else echo "FAIL $what"; failures=$((failures + 1)); fi
}
not() { ! "$@"; }
registry_value() { "$wine_run" reg query "$1" /v "$2" /reg:64 2>/dev/null | tr -d '\r' | sed -nE "s/^ +$2 +REG_[A-Z_]+ +//p"; }
registered() { [[ $(registry_value "$key" DisplayVersion) == "$version" ]]; }
on_path() { registry_value "$environment" Path | tr ';' '\n' | grep -qixF "$install_folder"; }
exited() { # exited CODE ACTUAL: prints the exit code and compares it
    echo "     (exit code $2)"
    if [[ $1 == nonzero ]]; then (($2 != 0)); else (($2 == $1)); fi
}
exits() { # exits CODE COMMAND...: runs a Windows program to its end and compares its exit code
    local expected=$1 code
    shift
    timeout "$patience_seconds" "$wine_run" "$@"
    code=$?
    if ((code == 124)); then
        echo "     (still running after $patience_seconds s)"
        return 1
    fi
    exited "$expected" "$code"
}
# ends_with CODE PID: waits for a Windows program started in the background to end, and compares
# its exit code; one still running when the patience runs out is stopped.
ends_with() {
    local code
    if ! wait_until ended "$2"; then
        echo "     (still running after $patience_seconds s)"
        kill "$2"
    fi
    wait "$2"
    code=$?
    exited "$1" "$code"
}
finish() { # every Windows process of the prefix has ended
    timeout "$patience_seconds" wineserver -w && return
    echo "FAIL Windows programs still running after $patience_seconds s"
    failures=$((failures + 1))
}

user=$("$wine_run" cmd /c 'echo %USERNAME%' | tr -d '\r')
presets="$drive_c/users/$user/AppData/Roaming/Application Support/Quellbrook Labs/Krumb/Presets/User"
work="$drive_c/krumb-installer-test"
rm -rf "$work" "$presets/Roaming Check.xml"
mkdir -p "$work" "$presets"
trap 'touch "$work/release"; rm -rf "$work"' EXIT

check "a silent install exits 0" exits 0 "$setup" /S
finish
check "the module in Common Files\\VST3" test -s "$module"
check "the CLAP in Common Files\\CLAP" test -s "$clap"
check "the renderer in Program Files\\Quellbrook Labs\\Krumb" test -s "$vendor/Krumb/krumb-render.exe"
check "the uninstaller" test -s "$vendor/Krumb/Uninstall.exe"
check "the uninstaller registered with version $version" registered
check "Add/Remove Programs: an icon" test "$(registry_value "$key" DisplayIcon)" = "$install_folder\\Uninstall.exe,0"
check "Add/Remove Programs: a size over 1 MB" test $(($(registry_value "$key" EstimatedSize))) -gt 1024
check "Add/Remove Programs: the product's page" test "$(registry_value "$key" URLInfoAbout)" = "https://www.quellbrooklabs.com/plugins/krumb"
check "the renderer's folder on the PATH" on_path
found_by_name() { (cd "$work" && "$wine_run" cmd /c "krumb-render --version") | tr -d '\r' | grep -qxF "krumb-render $version"; }
check "a new cmd finds krumb-render by its name" found_by_name

# A preset only the roaming folder holds, as the plug-in saves it there on Windows.
printf '<?xml version="1.0" encoding="UTF-8"?>\r\n\r\n<KrumbState presetName="Roaming Check">\r\n  <PARAM id="twist" value="0.9"/>\r\n</KrumbState>\r\n' \
    >"$presets/Roaming Check.xml"
rendered() { # rendered PLUG-IN OUT: the demo through the plug-in, into the work folder
    "$wine_run" "$install_folder\\krumb-render.exe" --demo "C:\\krumb-installer-test\\$2" --preset "Roaming Check" --quiet \
        --plugin "$1" >/dev/null && test -s "$work/$2"
}
check "the installed renderer renders through the installed VST3 with a roaming preset" \
    rendered 'C:\Program Files\Common Files\VST3\Krumb.vst3' vst3.wav
check "the installed renderer renders through the installed CLAP with a roaming preset" \
    rendered 'C:\Program Files\Common Files\CLAP\Krumb.clap' clap.wav
check "the installed CLAP renders what the installed VST3 renders" cmp -s "$work/vst3.wav" "$work/clap.wav"

# A DAW holds the plug-in loaded: neither an install over it nor an uninstall may pretend.
"$wine_run" "$holder" 'C:\Program Files\Common Files\VST3\Krumb.vst3\Contents\x86_64-win\Krumb.vst3' 'C:\krumb-installer-test\release' \
    >"$work/holder.log" 2>&1 &
holder_process=$!
check "the stand-in host has loaded the module" wait_until grep -q loaded "$work/holder.log"
before=$(stat -c '%i %Y' "$module")
check "held: a silent install exits non-zero" exits nonzero "$setup" /S
check "held: the module is the one there before" test "$(stat -c '%i %Y' "$module")" = "$before"
check "held: a silent uninstall exits non-zero" exits nonzero "$uninstaller" /S
check "held: the bundle stays" test -s "$module"
check "held: the CLAP stays" test -s "$clap"
check "held: the renderer stays" test -s "$vendor/Krumb/krumb-render.exe"
check "held: the uninstaller stays" test -s "$vendor/Krumb/Uninstall.exe"
check "held: the uninstaller stays registered" registered
check "held: the PATH entry stays" on_path
touch "$work/release"
check "the stand-in host lets go" ends_with 0 "$holder_process"

# A DAW holds the CLAP loaded, and nothing else.
rm -f "$work/release" "$work/holder.log"
"$wine_run" "$holder" 'C:\Program Files\Common Files\CLAP\Krumb.clap' 'C:\krumb-installer-test\release' >"$work/holder.log" 2>&1 &
holder_process=$!
check "the stand-in host has loaded the CLAP" wait_until grep -q loaded "$work/holder.log"
before=$(stat -c '%i %Y' "$clap")
check "CLAP held: a silent install exits 2" exits 2 "$setup" /S
check "CLAP held: the CLAP is the one there before" test "$(stat -c '%i %Y' "$clap")" = "$before"
check "CLAP held: a silent uninstall exits 2" exits 2 "$uninstaller" /S
check "CLAP held: the bundle stays" test -s "$module"
check "CLAP held: the uninstaller stays registered" registered
touch "$work/release"
check "the stand-in host lets the CLAP go" ends_with 0 "$holder_process"

check "released: a silent uninstall exits 0" exits 0 "$uninstaller" /S
# Done when it exits: nothing is left for later (no waiting for Wine's processes here).
check "no uninstaller left when it exits" test ! -e "$vendor/Krumb/Uninstall.exe"
check "no vendor folder left when it exits" test ! -e "$vendor"
finish
check "no bundle left" test ! -e "$vst3/Krumb.vst3"
check "no CLAP left, nor its folder" test ! -e "$clap_folder"
check "no vendor folder left" test ! -e "$vendor"
check "no uninstaller registration left" not registered
check "no PATH entry left" not on_path
check "the user's preset stays" test -s "$presets/Roaming Check.xml"

# A script that uninstalls and installs again at once, as deployment tools update.
check "again: a silent install exits 0" exits 0 "$setup" /S
check "again: a silent uninstall exits 0" exits 0 "$uninstaller" /S
check "again: a silent install right after it exits 0" exits 0 "$setup" /S
check "again: the new uninstaller is there" test -s "$vendor/Krumb/Uninstall.exe"
finish
check "again: the new uninstaller is still there once every Windows program has ended" test -s "$vendor/Krumb/Uninstall.exe"
check "again: registered" registered

# A repair that leaves out the renderer removes it and its PATH entry, and the size follows.
full_size=$(($(registry_value "$key" EstimatedSize)))
check "fewer parts: a silent repair with the plug-in alone exits 0" exits 0 "$setup" /S /COMPONENTS=plugin
finish
check "fewer parts: the module stays" test -s "$module"
check "fewer parts: no renderer" test ! -e "$vendor/Krumb/krumb-render.exe"
check "fewer parts: no CLAP, nor its folder" test ! -e "$clap_folder"
check "fewer parts: no PATH entry" not on_path
check "fewer parts: a smaller size" test $(($(registry_value "$key" EstimatedSize))) -lt "$full_size"
check "fewer parts: the uninstaller stays" test -s "$vendor/Krumb/Uninstall.exe"
check "fewer parts: the renderer and the CLAP come back with the PATH entry" exits 0 "$setup" /S /COMPONENTS=renderer,path,clap,plugin
finish
check "fewer parts: the renderer is back" test -s "$vendor/Krumb/krumb-render.exe"
check "fewer parts: the CLAP is back" test -s "$clap"
check "fewer parts: the size is the whole one again" test $(($(registry_value "$key" EstimatedSize))) -eq "$full_size"
check "fewer parts: the PATH entry is back" on_path

# Uninstalled as a user does it: Uninstall on the first page (its window is that of the program
# Uninstall.exe runs, so it is found by its title), then Close on the last, once the work is done.
"$wine_run" "$uninstaller" &
uninstall_process=$!
pages=$(shown_window "Krumb $version Uninstall")
check "interactive: the first page shows" test -n "$pages"
check "interactive: Uninstall takes the key" type_into "$pages" Return
check "interactive: the uninstall is done" wait_until not registered
check "interactive: Close ends the pages" type_until_gone "$pages" Return
check "interactive: the uninstaller exits 0" ends_with 0 "$uninstall_process"
check "interactive: nothing left when it exits" test ! -e "$vendor" -a ! -e "$vst3/Krumb.vst3" -a ! -e "$clap_folder"

# Cancel on the box saying this version is installed already.
check "a silent install exits 0" exits 0 "$setup" /S
finish
"$wine_run" "$setup" &
setup_process=$!
box=$(shown_window "Krumb $version Setup" "$setup_process")
check "the already-installed box shows" test -n "$box"
check "the box takes Escape" type_into "$box" Escape
check "cancelled on the already-installed box: exit code 1" ends_with 1 "$setup_process"
finish

check "after all: a silent uninstall exits 0" exits 0 "$uninstaller" /S
check "after all: nothing left" test ! -e "$vendor" -a ! -e "$vst3/Krumb.vst3" -a ! -e "$clap_folder"
rm -f "$presets/Roaming Check.xml"

exit $((failures > 0))
