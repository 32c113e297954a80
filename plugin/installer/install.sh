#!/bin/sh
# Installs Krumb from the unpacked portable Linux release: the VST3, LV2 and CLAP plug-ins where
# hosts look for them, krumb-render and its man page.
#   ./install.sh               for this user: ~/.vst3, ~/.lv2, ~/.clap, ~/.local/bin,
#                              ~/.local/share/man
#   ./install.sh --system      for everyone: /usr/local/lib/vst3, /usr/local/lib/lv2,
#                              /usr/local/lib/clap, /usr/local/bin, /usr/local/share/man (as root)
#   ./install.sh --uninstall [--system]
#                              removes exactly what the install put there
# What it installs (each file with its checksum, and each folder it had to make) is recorded in
# the manifest, so an upgrade replaces only its own files and --uninstall removes only those. It
# refuses, and changes nothing, when a file it would replace or remove is not the one it
# installed: a Krumb installed another way, or a file changed since.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
system=0
uninstall=0
for argument in "$@"; do
    case "$argument" in
        --system) system=1 ;;
        --uninstall) uninstall=1 ;;
        --help|-h) sed -n '2,13s/^# \{0,1\}//p' "$0"; exit 0 ;;
        *) echo "install.sh: unknown option '$argument' (see --help)" >&2; exit 2 ;;
    esac
done

if [ "$system" -eq 1 ] && [ "$(id -u)" -ne 0 ]; then
    echo "install.sh: --system installs for everyone and needs root: sudo $0 $*" >&2
    exit 1
fi

if [ "$system" -eq 1 ]; then
    vst3=/usr/local/lib/vst3 lv2=/usr/local/lib/lv2 clap=/usr/local/lib/clap bin=/usr/local/bin man=/usr/local/share/man/man1
    manifest=/usr/local/share/krumb/installed-files
else
    : "${HOME:?install.sh: HOME is not set}"
    vst3=$HOME/.vst3 lv2=$HOME/.lv2 clap=$HOME/.clap bin=$HOME/.local/bin man=$HOME/.local/share/man/man1
    manifest=$HOME/.local/share/krumb/installed-files
fi

refuse() {
    echo "install.sh: $1" >&2
    echo "install.sh: nothing was changed." >&2
    exit 1
}

checksum() { sha256sum "$1" | cut -d' ' -f1; }

# The manifest's lines: "file CHECKSUM PATH" and "folder PATH" (no path holds a newline).
recorded_files() { sed -n 's/^file [0-9a-f]* //p' "$manifest"; }

# The installed files that are no longer the ones installed.
changed_files() {
    sed -n 's/^file \([0-9a-f]*\) \(.*\)$/\1 \2/p' "$manifest" | while read -r sum path; do
        if [ -e "$path" ] && [ "$(checksum "$path")" != "$sum" ]; then
            echo "  $path"
        fi
    done
}

# The release's files and where they go: "SOURCE TARGET MODE".
release_files() {
    (cd "$here" && find Krumb.vst3 Krumb.lv2 -type f | sort) | while read -r file; do
        case "$file" in
            Krumb.vst3/*) echo "$here/$file	$vst3/$file	644" ;;
            *) echo "$here/$file	$lv2/$file	644" ;;
        esac
    done
    echo "$here/Krumb.clap	$clap/Krumb.clap	644"
    echo "$here/krumb-render	$bin/krumb-render	755"
    echo "$here/krumb-render.1.gz	$man/krumb-render.1.gz	644"
}

uninstall() {
    [ -f "$manifest" ] || refuse "no Krumb installed by install.sh here (there is no $manifest)."
    changed=$(changed_files)
    [ -z "$changed" ] || refuse "these files changed since install.sh installed them:
$changed"
    recorded=$(cat "$manifest")
    recorded_files | while read -r path; do rm -f "$path"; done
    rm -f "$manifest"
    # The folders it made, deepest first, where nothing else has been put since.
    echo "$recorded" | sed -n 's/^folder //p' | sort -r | while read -r folder; do
        rmdir "$folder" 2>/dev/null || true
    done
    echo "Krumb uninstalled."
}

# Makes a folder and its missing parents, recording each one it made in the new manifest.
make_folder() {
    [ -d "$1" ] && return 0
    make_folder "$(dirname "$1")"
    mkdir "$1"
    echo "folder $1" >>"$new_manifest"
}

install_files() {
    tab=$(printf '\t')
    if [ -f "$manifest" ]; then
        # An upgrade: what it replaces must be what it installed.
        changed=$(changed_files)
        [ -z "$changed" ] || refuse "these files changed since install.sh installed them:
$changed"
    fi
    release_files | while IFS="$tab" read -r source target mode; do
        if [ -e "$target" ] && { [ ! -f "$manifest" ] || ! recorded_files | grep -qxF "$target"; }; then
            refuse "$target exists and was not installed by install.sh: remove it, or the Krumb it belongs to, first."
        fi
    done
    for bundle in "$vst3/Krumb.vst3" "$lv2/Krumb.lv2"; do
        [ ! -e "$bundle" ] || [ -f "$manifest" ] || refuse "$bundle exists and was not installed by install.sh: remove it, or the Krumb it belongs to, first."
    done

    new_manifest=$(mktemp)
    [ -f "$manifest" ] && grep '^folder ' "$manifest" >>"$new_manifest" || true
    make_folder "$(dirname "$manifest")"
    # The old files go first, so nothing of an older release's layout stays behind.
    [ -f "$manifest" ] && recorded_files | while read -r path; do rm -f "$path"; done
    release_files | while IFS="$tab" read -r source target mode; do
        make_folder "$(dirname "$target")"
        cp "$source" "$target.krumb-new"
        chmod "$mode" "$target.krumb-new"
        mv -f "$target.krumb-new" "$target"
        echo "file $(checksum "$target") $target" >>"$new_manifest"
    done
    chmod 644 "$new_manifest"
    mv -f "$new_manifest" "$manifest"
    echo "Krumb installed: $vst3/Krumb.vst3, $lv2/Krumb.lv2, $clap/Krumb.clap and $bin/krumb-render."
    case ":${PATH:-}:" in
        *":$bin:"*) ;;
        *) echo "Add $bin to your PATH to run krumb-render by name." ;;
    esac
}

if [ "$uninstall" -eq 1 ]; then
    uninstall
else
    install_files
fi
