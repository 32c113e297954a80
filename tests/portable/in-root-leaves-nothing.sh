#!/usr/bin/env bash
# scripts/in-root.sh leaves nothing behind in the root or on this machine: after a command that
# starts a process in the background and fails, and after in-root.sh itself is killed while its
# command runs, no mount of the root is left, no process it started is still running and, for a
# root of another architecture, the kernel's binfmt_misc no longer hands programs to the emulator
# for it.
#   in-root-leaves-nothing.sh IN_ROOT ROOT
set -euo pipefail
in_root=$1
root=$(realpath "$2")
work=$(mktemp -d)
marker="krumb-in-root-test-$$-$RANDOM"
trap 'rm -rf "$work"' EXIT
# A shell that waits, recognisable by the marker in its command line.
sleeper="sh -c 'sleep 600; :' $marker"

# The emulator entries in-root.sh registered, as a fresh view of binfmt_misc shows them, for a root
# of another architecture than x86-64 (whose tests take turns, so that any entry is one of these).
emulator_entries() {
    [[ $(od -An -tx1 -j18 -N2 "$root/usr/bin/env" | tr -d ' \n') != 3e00 ]] || return 0
    unshare --mount --propagation private sh -c \
        'mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc 2>/dev/null; ls /proc/sys/fs/binfmt_misc' | grep '^krumb-qemu-' || true
}

problems=0
check_clean() {
    local when=$1
    if grep -qF " $root/" /proc/mounts; then
        echo "after $when, still mounted: $(grep -F " $root/" /proc/mounts | cut -d' ' -f2 | tr '\n' ' ')"
        problems=1
    fi
    if grep -qlF "$marker" /proc/[0-9]*/cmdline 2>/dev/null; then
        echo "after $when, a process it started is still running"
        problems=1
    fi
    if [[ -n $(emulator_entries) ]]; then
        echo "after $when, binfmt_misc still hands programs to the emulator: $(emulator_entries | tr '\n' ' ')"
        problems=1
    fi
}

# A failing command: its exit status comes back.
status=0
"$in_root" "$root" --bind "$work" -- /bin/sh -c "$sleeper & exit 3" || status=$?
[[ $status -eq 3 ]] || { echo "the command's exit status 3 came back as $status"; problems=1; }
check_clean "a failing command"

# in-root.sh killed while its command runs.
"$in_root" "$root" --bind "$work" -- /bin/sh -c "$sleeper & touch '$work/started'; $sleeper" &
wrapper=$!
for _ in $(seq 100); do [[ -f $work/started ]] && break; sleep 0.1; done
[[ -f $work/started ]] || { echo "the command did not start"; exit 1; }
grep -qF " $root/proc " /proc/mounts && { echo "the root's /proc is visible outside its namespace"; problems=1; }
kill -KILL "$wrapper"
wait "$wrapper" 2>/dev/null || true
sleep 0.5
check_clean "in-root.sh was killed"

((problems == 0)) && echo "in-root.sh left nothing behind"
exit $problems
