#!/usr/bin/env bash
# Runs one libFuzzer target of tests/fuzz for a given time.
#   scripts/fuzz.sh <target> <seconds> [workers]
# target: board, page, item, history, erasemask, reply, segment or password. The target
# starts from its corpus in tests/fixtures/fuzz/<target>/ and adds what it finds to
# build-fuzz/corpus/<target>/; crashes land in build-fuzz/findings/<target>/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
target="${1:?target: board page item history erasemask reply segment password}"
seconds="${2:?seconds}"
workers="${3:-1}"
build="${KOVA_FUZZ_BUILD_DIR:-$root/build-fuzz}"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DKOVA_BUILD_TESTS=ON -DKOVA_BUILD_BENCH=OFF \
    -DKOVA_BUILD_FUZZERS=ON
fi
cmake --build "$build" --target "fuzz_$target" -j "${KOVA_FUZZ_BUILD_JOBS:-$workers}"
corpus="$build/corpus/$target"
findings="$build/findings/$target"
mkdir -p "$corpus" "$findings"
export QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 LC_ALL=C.UTF-8
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/tests/fuzz/lsan.supp}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
cd "$findings"
parallel=()
# Several workers share the corpus and write their logs (fuzz-<n>.log) here.
[ "$workers" -gt 1 ] && parallel=(-jobs="$workers" -workers="$workers")
# -rss_limit_mb and -malloc_limit_mb: a single allocation over 2 GB is a finding.
exec "$build/bin/fuzz_$target" "$corpus" "$root/tests/fixtures/fuzz/$target" \
  -max_total_time="$seconds" "${parallel[@]}" \
  -rss_limit_mb=2560 -malloc_limit_mb=2048 -timeout=10 -max_len=262144 \
  -artifact_prefix="$findings/" -print_final_stats=1
