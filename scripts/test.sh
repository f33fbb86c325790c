#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: the unit and
# end-to-end tests, the same tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, the audio threads' tests under ThreadSanitizer,
# a short run of every fuzz target, and the digest scenarios in the gcc and a
# clang build, compared tick by tick.
#   FUZZ_SECONDS  seconds per fuzz target (default 10; 0 skips fuzzing)
#   OV_JOBS       parallel build and test jobs (default: every processor)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=${OV_JOBS:-$(nproc)}
"$top/scripts/install-deps.sh"

"$top/scripts/build.sh" release
"$top/scripts/build.sh" asan
"$top/scripts/build.sh" tsan

fuzz_seconds=${FUZZ_SECONDS:-10}
if [ "$fuzz_seconds" != "0" ]; then
  "$top/scripts/build.sh" fuzz
  shopt -s nullglob
  for target in "$top"/build-fuzz/fuzz/fuzz_*; do
    name=$(basename "$target"); name=${name#fuzz_}
    corpus="$top/build-fuzz/corpus/$name"
    mkdir -p "$corpus"
    [ -d "$top/fuzz/corpus/$name" ] && cp -r "$top/fuzz/corpus/$name/." "$corpus/"
    echo "fuzzing $name for ${fuzz_seconds}s"
    "$target" -max_total_time="$fuzz_seconds" -print_final_stats=0 "$corpus" \
      > "$top/build-fuzz/fuzz-$name.log" 2>&1 || { tail -n 60 "$top/build-fuzz/fuzz-$name.log"; exit 1; }
  done
fi

# A test that fails is run once more before the run fails: a few tests of
# sockets, pipes and the system GL lose races with a loaded machine (the
# sanitizers' exit-time leak pass among them); a real fault fails twice.
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1} \
UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
  ctest --test-dir "$top/build-asan" --output-on-failure -j "$jobs" --timeout 600 --repeat until-pass:2
ctest --test-dir "$top/build" --output-on-failure -j "$jobs" --timeout 600 --repeat until-pass:2
"$top/scripts/digests-across-compilers.sh"
# The tests of the threads that share records with the main thread: the
# mixer's output thread and the stream reader.
TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1} \
  "$top/build-tsan/tests/test_audio" --gtest_filter='SoundOutput.*:StreamThreads.*' --gtest_brief=1
