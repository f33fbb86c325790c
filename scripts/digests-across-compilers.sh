#!/usr/bin/env bash
# Determinism across compilers: runs every digest scenario in the gcc release
# build (build/, made first) and in a clang build of the digest program alone
# (build-clang/), compares the universe digests tick by tick and fails on the
# first tick that differs, naming the record and field.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/build.sh" clang

out="$top/build-clang/digests"
mkdir -p "$out"
gcc_program="$top/build/digest_ticks"
clang_program="$top/build-clang/digest_ticks"
run() { # build program
  "$2" --hashes "$out/$1.txt" > "$out/$1.log" 2>&1 || { tail -n 40 "$out/$1.log"; return 1; }
}
run gcc "$gcc_program" & gcc_run=$!
run clang "$clang_program" & clang_run=$!
wait "$gcc_run"
wait "$clang_run"

status=0
first=$("$gcc_program" --compare "$out/gcc.txt" "$out/clang.txt") || status=$?
if [ "$status" = 0 ]; then
  echo "digests of the gcc and clang builds agree on $(wc -l < "$out/gcc.txt") ticks"
  exit 0
fi
[ "$status" = 1 ] || exit "$status"
read -r scenario tick <<< "$first"
"$gcc_program" --text "$scenario" "$tick" "$out/gcc-at.txt" > "$out/gcc-at.log" 2>&1
"$clang_program" --text "$scenario" "$tick" "$out/clang-at.txt" > "$out/clang-at.log" 2>&1
field=$("$gcc_program" --difference "$out/gcc-at.txt" "$out/clang-at.txt") || true
echo "the gcc and clang builds part in scenario $scenario at tick $tick: $field" >&2
echo "(digests in $out/gcc-at.txt and $out/clang-at.txt)" >&2
exit 1
