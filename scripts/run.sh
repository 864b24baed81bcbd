#!/usr/bin/env bash
# Installs what is missing, builds the programs and starts the development cloud and
# TZDesk against it. The program's working folder is the build's bin folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
build="${KOVA_BUILD_DIR:-$root/build}"
bash "$root/scripts/install-npm.sh" "$build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKOVA_BUILD_TESTS=OFF -DKOVA_BUILD_BENCH=OFF
cmake --build "$build" -j "$(nproc)"
bin="$build/bin"
port="${KOVA_CLOUD_PORT:-8765}"
if [ -x "$bin/localcloud" ]; then
  "$bin/localcloud" --port "$port" > "$build/localcloud.log" 2>&1 &
  cloud=$!
  trap 'kill $cloud 2>/dev/null || true' EXIT
fi
# A lesson board to open from the action bar on a fresh machine.
sample="$bin/Courseware/Welcome/Welcome.wbb"
if [ -x "$bin/kova-sampleboard" ] && [ ! -f "$sample" ]; then
  "$bin/kova-sampleboard" "$sample" > "$build/sampleboard.log" 2>&1 || true
fi
cd "$bin"
"$bin/TZDesk" "$@"
