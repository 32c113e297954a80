# Sourced by the scripts (with $root set to the checkout): what every build tree shares.

# Paths relative to the checkout, so ccache hits survive a fresh clone in another folder.
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1

# Ninja starts a target's own files while the libraries it links are still being built, which
# keeps both cores busy where make would wait for each library in turn.
export CMAKE_GENERATOR=Ninja

# use_ninja_tree <tree>: a tree configured by another generator is configured afresh (its
# compiled files stay in ccache).
use_ninja_tree() {
    local cache="$1/CMakeCache.txt"
    if [[ -f "$cache" ]] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$cache"; then
        echo "Configuring $1 afresh for Ninja"
        rm -rf "$cache" "$1/CMakeFiles"
    fi
}

# failed <log> <what>: shows the end of a failed step's output (from a build, the failed command
# and its error) and names the log that holds all of it.
failed() {
    local log=$1 what=$2
    if grep -q '^FAILED: ' "$log"; then
        sed -n '/^FAILED: /,$p' "$log" | head -n 60 >&2
    else
        tail -n 30 "$log" >&2
    fi
    echo "$what failed; the whole output is in $log" >&2
    return 1
}

# quietly <log> <what> <command...>: runs the command with its output in the log.
quietly() {
    local log=$1 what=$2
    shift 2
    mkdir -p "$(dirname "$log")"
    "$@" >"$log" 2>&1 || failed "$log" "$what"
}

# step <log> <what> <command...>: says what it does and runs it quietly.
step() {
    local log=$1 what=$2
    shift 2
    echo "   $what (log: $log)"
    quietly "$log" "$what" "$@"
}

# configure_tree <tree> <cmake options...>: configures a build tree of the checkout, with CLAP's
# headers fetched first (scripts/clap-headers.sh); the output stays in <tree>/configure.log.
configure_tree() {
    local tree=$1 clap_headers
    shift
    clap_headers=$("$root/scripts/clap-headers.sh")
    use_ninja_tree "$tree"
    quietly "$tree/configure.log" "Configuring $tree" cmake -S "$root" -B "$tree" -DKRUMB_CLAP_INCLUDE_DIR="$clap_headers" "$@"
}

# bundle_path <tree> <VST3|LV2|CLAP>: where the build puts the built plug-in in a build tree
# (plugin/client/Artefacts.cmake).
bundle_path() {
    local format=$2
    echo "$1/plugin/Krumb_artefacts/Release/$format/Krumb.${format,,}"
}
