# Sourced by the build scripts (with $root set to the checkout): what every build tree shares.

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
