#!/usr/bin/env bash
# Sanitizer and fuzzing runs; scripts/test.sh calls this after the main test run.
#
#   build-asan  clang, AddressSanitizer (with LeakSanitizer) + UndefinedBehaviorSanitizer, and
#               libFuzzer's coverage: every test suite and a replay of each fuzz corpus under
#               CTest, then each libFuzzer target for a bounded time, all three at once.
#   build-tsan  clang, ThreadSanitizer: the concurrency suite.
#
# Only test and fuzz targets are built. Fuzz longer locally with, for example,
#     KRUMB_FUZZ_SECONDS=3600 ./scripts/sanitizers.sh
# A fuzzing crash fails the run and leaves its input in build-asan/fuzz-crashes/; reproduce it
# with build-asan/tests/fuzz/<target> <input>, mend the fault, and add the input to the target's
# folder in tests/fuzz/corpus so that the corpus replay keeps it as a regression case.
#
# Both trees are built first, and a failed set-up or build stops at once; then every test run and
# fuzzer runs even when one before has failed, and the exit status says whether any did. With
# KRUMB_TEST_TALLY set (see scripts/ctest.sh), the fuzzers add their line "fuzzers|3|FAILED".
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
fuzz_seconds="${KRUMB_FUZZ_SECONDS:-60}"
jobs=$(nproc)

source "$root/scripts/build-settings.sh"
"$root/scripts/setup.sh" test sanitizers
export PATH="/usr/lib/llvm-14/bin:$PATH" # llvm-symbolizer, for readable reports
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$root/tests/sanitizers/ubsan-suppressions.txt"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"

# configure <tree> <sanitizers> [cmake options...]: -O1 keeps sanitizer builds quick to compile.
configure() {
    local tree=$1 sanitizers=$2
    shift 2
    CC=clang-14 CXX=clang++-14 configure_tree "$root/$tree" \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
        -DKRUMB_SANITIZERS="$sanitizers" "$@"
}

echo "== Building for AddressSanitizer + UndefinedBehaviorSanitizer and for ThreadSanitizer"
configure build-asan address,undefined -DKRUMB_FUZZ=ON
cmake --build "$root/build-asan" -j"$jobs" --target krumb_test_suites krumb_fuzzers
configure build-tsan thread
cmake --build "$root/build-tsan" -j"$jobs" --target concurrency_tests

failed=0
echo "== AddressSanitizer + UndefinedBehaviorSanitizer: every suite and the fuzz corpora"
# The tree registers exactly what it runs: the suites it builds and the corpus replays.
"$root/scripts/ctest.sh" "$root/build-asan" || failed=1

echo "== ThreadSanitizer: the concurrency suite"
"$root/scripts/ctest.sh" "$root/build-tsan" -L '^concurrency_tests$' || failed=1

echo "== libFuzzer: ${fuzz_seconds} s per target"
fuzz_dir="$root/build-asan/tests/fuzz"
crashes="$root/build-asan/fuzz-crashes"
mkdir -p "$crashes"

# fuzz <target> <corpus> [libFuzzer options...]: new inputs go to a scratch corpus in the
# build tree; the checked-in corpus is only read. An input that takes over 10 s counts as a hang.
fuzz() {
    local target=$1 corpus=$2
    shift 2
    local scratch="$root/build-asan/fuzz-corpus/$target"
    mkdir -p "$scratch"
    "$fuzz_dir/$target" -max_total_time="$fuzz_seconds" -timeout=10 -artifact_prefix="$crashes/$target-" "$@" \
        "$scratch" "$root/tests/fuzz/corpus/$corpus" >"$fuzz_dir/$target.log" 2>&1
}

dictionary="-dict=$root/tests/fuzz/krumb.dict"
declare -A pids
fuzz chunk_fuzzer chunk "$dictionary" & pids[chunk_fuzzer]=$!
fuzz preset_file_fuzzer preset "$dictionary" & pids[preset_file_fuzzer]=$!
fuzz processor_fuzzer processor & pids[processor_fuzzer]=$!

crashed=0
for target in chunk_fuzzer preset_file_fuzzer processor_fuzzer; do
    if wait "${pids[$target]}"; then
        echo "$target: $(grep -E '^Done [0-9]+ runs' "$fuzz_dir/$target.log" || echo 'done')"
    else
        echo "$target: FAILED (input kept in $crashes)"
        tail -n 60 "$fuzz_dir/$target.log"
        crashed=$((crashed + 1))
    fi
done
if [[ -n ${KRUMB_TEST_TALLY:-} ]]; then
    echo "fuzzers|${#pids[@]}|$crashed" >>"$KRUMB_TEST_TALLY"
fi
((crashed == 0)) || failed=1
exit "$failed"
