#!/usr/bin/env bash
# Configures and builds one build folder.
#   scripts/build.sh [release|asan|fuzz|clang|tsan]
# release -> build/, asan -> build-asan/, fuzz -> build-fuzz/ (clang, libFuzzer;
# debug information is line tables only, all a crash report needs, since each
# of the many fuzz programs carries the whole game),
# clang -> build-clang/ (clang, optimised; only the digest program, for the
# determinism check across compilers),
# tsan -> build-tsan/ (ThreadSanitizer; only the audio tests, whose threads share
# records with the main thread)
# OV_JOBS sets the number of parallel jobs (default: every processor).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
kind=${1:-release}
werror=OFF
targets=()
[ "${CI:-}" = "true" ] && werror=ON
[ -n "${OV_WERROR:-}" ] && werror=$OV_WERROR

case "$kind" in
  release) dir=build;      args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
  asan)    dir=build-asan; args=(-DCMAKE_BUILD_TYPE=Debug -DOV_SANITIZE=ON -DOV_BENCH=OFF) ;;
  fuzz)    dir=build-fuzz; args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DOV_SANITIZE=ON -DOV_FUZZ=ON
                                 -DOV_TESTS=OFF -DOV_BENCH=OFF
                                 "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -gline-tables-only -DNDEBUG"
                                 "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -gline-tables-only -DNDEBUG"
                                 -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++) ;;
  clang)   dir=build-clang; targets=(--target digest_ticks)
           args=(-DCMAKE_BUILD_TYPE=Release -DOV_BENCH=OFF
                 -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++) ;;
  tsan)    dir=build-tsan; args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DOV_TSAN=ON -DOV_BENCH=OFF)
           targets=(--target test_audio) ;;
  *) echo "usage: $0 [release|asan|fuzz|clang|tsan]" >&2; exit 2 ;;
esac

cmake -S "$top" -B "$top/$dir" -G Ninja -DOV_WERROR="$werror" "${args[@]}" >/dev/null
cmake --build "$top/$dir" -j "${OV_JOBS:-$(nproc)}" "${targets[@]}"
