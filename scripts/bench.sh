#!/usr/bin/env bash
# Builds the benchmarks optimised and runs them at full size.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
build="${KOVA_BENCH_BUILD_DIR:-$root/build-bench}"
bash "$root/scripts/install-npm.sh" "$build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKOVA_BUILD_TESTS=OFF -DKOVA_BUILD_BENCH=ON
cmake --build "$build" -j "$(nproc)"
export QT_QPA_PLATFORM=offscreen
for b in "$build"/benchbin/*; do
  [ -x "$b" ] && [ -f "$b" ] || continue
  "$b" "$@"
done
