#!/usr/bin/env bash
# Runs a command as root inside a Debian root folder (the portable build's Debian 11 root), with
# /proc, /dev and the given folders of this machine mounted at the same paths inside it.
#   scripts/in-root.sh ROOT [--bind DIR]... [--] COMMAND [ARG...]
# Everything happens in new mount and PID namespaces: the mounts are seen by nothing outside and
# go when the command ends, and so does every process it started (the namespace's first process
# is killed with this script, and takes the others with it). The exit trap unmounts as well, so
# a failing command leaves the root as it found it either way.
# A root of another architecture (the arm64 root) runs under Debian's qemu-user-static: the
# kernel's binfmt_misc, mounted in the namespace, is told to hand that architecture's programs to
# the emulator for as long as the command runs (the emulator opened once, so it need not be in
# the root), and is told to forget it again at the end. On kernels whose binfmt_misc forgets its
# entries with its last mount, that happens even when this script is killed.
set -euo pipefail

root=$(realpath "$1")
shift
binds=()
while (($#)); do
    case "$1" in
        --bind) binds+=("$(realpath "$2")"); shift 2 ;;
        --) shift; break ;;
        *) break ;;
    esac
done
(($#)) || { echo "usage: in-root.sh ROOT [--bind DIR]... [--] COMMAND [ARG...]" >&2; exit 2; }
[[ -x $root/bin/sh ]] || { echo "in-root: $root is not a root folder (no /bin/sh)" >&2; exit 2; }

if [[ ${KRUMB_IN_ROOT_NAMESPACE:-} != "$root" ]]; then
    [[ $(id -u) -eq 0 ]] || { echo "in-root: chroot and mounts need root (run it with sudo)" >&2; exit 2; }
    export KRUMB_IN_ROOT_NAMESPACE=$root
    bind_args=()
    for dir in ${binds[@]+"${binds[@]}"}; do bind_args+=(--bind "$dir"); done
    exec unshare --mount --propagation private --pid --fork --kill-child "$0" "$root" ${bind_args[@]+"${bind_args[@]}"} -- "$@"
fi

# Inside the namespaces: mount, run, unmount.
mounted=()
emulator_entry=
clean_up() {
    [[ -z $emulator_entry ]] || echo -1 >"$emulator_entry" 2>/dev/null || true
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[i]}" 2>/dev/null || true; done
}
trap clean_up EXIT
mount_at() {
    local target=$root$2
    mkdir -p "$target"
    mount "${@:3}" "$1" "$target"
    mounted+=("$target")
}
mount_at proc /proc -t proc
mount_at /dev /dev --rbind
for dir in ${binds[@]+"${binds[@]}"}; do
    mount_at "$dir" "$dir" --bind
done

# The ELF machine of the root's programs (bytes 18 and 19 of the header): 3e00 is x86-64.
machine=$(od -An -tx1 -j18 -N2 "$root/usr/bin/env" | tr -d ' \n')
if [[ $machine == b700 ]]; then
    binfmt=/proc/sys/fs/binfmt_misc
    [[ -f $binfmt/register ]] || { mount -t binfmt_misc binfmt_misc "$binfmt"; mounted+=("$binfmt"); }
    # The emulator's own binfmt description: "name value" lines.
    description=/usr/share/binfmts/qemu-aarch64
    [[ -f $description ]] || { echo "in-root: $root is an aarch64 root: install qemu-user-static" >&2; exit 2; }
    field() { sed -n "s/^$1 //p" "$description"; }
    flags=F
    [[ $(field preserve) == yes ]] && flags+=P
    # Its own entry (here $$ is 1, the namespace's first process), beside those of runs at the same time.
    entry=krumb-qemu-aarch64-$(od -An -tx4 -N4 /dev/urandom | tr -d ' ')
    printf ':%s:M:%s:%s:%s:%s:%s\n' "$entry" "$(field offset)" "$(field magic)" "$(field mask)" "$(field interpreter)" "$flags" >"$binfmt/register"
    emulator_entry=$binfmt/$entry
fi

# A clean environment: the root's own paths, and nothing of this machine's but the locale-free
# basics and what the caller sets with env.
status=0
chroot "$root" /usr/bin/env -i PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin HOME=/root LANG=C.UTF-8 "$@" || status=$?
exit $status
