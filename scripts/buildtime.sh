#!/usr/bin/env bash
# Measures what a clean clone costs on two cores: configure, build and ctest, first with
# an empty ccache, then again from a fresh clone with the cache the first round filled.
# Prints wall and CPU (user+sys) seconds per phase; CPU time stays meaningful when the
# machine is busy with other work.
#
#   bash scripts/buildtime.sh [commit] [extra cmake arguments…]
#
# KOVA_BUILDTIME_CORES picks the cores (default 0,1); KOVA_BUILDTIME_ROUNDS the rounds
# (default "cold warm": a build without ccache needs only "cold"); KOVA_BUILDTIME_KEEP=1
# keeps the scratch folder with the phase logs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
ref="${1:-HEAD}"
if [ $# -gt 0 ]; then shift; fi
commit=$(git -C "$root" rev-parse --verify "$ref^{commit}")
cores="${KOVA_BUILDTIME_CORES:-0,1}"
jobs=2

work=$(mktemp -d "${TMPDIR:-/tmp}/kova-buildtime.XXXXXX")
if [ "${KOVA_BUILDTIME_KEEP:-0}" != 1 ]; then
  trap 'rm -rf "$work"' EXIT
fi
# A private cache (and so no ccache.conf) stands for a fresh machine and leaves the
# user's own cache alone.
export CCACHE_DIR="$work/ccache"
unset CCACHE_CONFIGPATH
mkdir -p "$CCACHE_DIR"

failed=0
# phase <round> <name> <command…>: runs the command on the chosen cores and prints its times.
phase() {
  local round=$1 name=$2
  shift 2
  local log="$work/$round-$name.log" status=0
  local TIMEFORMAT='%R %U %S'
  { time taskset -c "$cores" "$@" > "$log" 2>&1 || status=$?; } 2> "$work/time"
  local wall user sys
  read -r wall user sys < "$work/time"
  local cpu
  cpu=$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.1f", u + s }')
  printf '%-5s %-9s wall %8.1f s   cpu %8.1f s%s\n' "$round" "$name" "$wall" "$cpu" \
    "$([ $status -eq 0 ] || echo "   FAILED ($status), see $log")"
  echo "$round $name $wall $cpu" >> "$work/figures"
  if [ $status -ne 0 ]; then
    failed=1
    tail -n 30 "$log" >&2
  fi
}

echo "Commit $(git -C "$root" log -1 --format='%h %s' "$commit")"
echo "Cores $cores, -j$jobs, ccache $(command -v ccache > /dev/null && ccache --version | head -1 | awk '{print $3}' || echo missing)"
for round in ${KOVA_BUILDTIME_ROUNDS:-cold warm}; do
  # The same path both rounds, as when a clone is built again.
  rm -rf "$work/src"
  git clone --quiet --no-hardlinks "$root" "$work/src"
  git -C "$work/src" checkout --quiet --detach "$commit"
  build="$work/src/build-tests"
  phase $round configure cmake -S "$work/src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DKOVA_BUILD_TESTS=ON -DKOVA_BUILD_BENCH=ON "$@"
  phase $round build cmake --build "$build" -j $jobs
  phase $round ctest ctest --test-dir "$build" -j $jobs --output-on-failure
  if command -v ccache > /dev/null; then
    ccache --print-stats 2> /dev/null | awk -v r=$round '
      /^direct_cache_hit|^preprocessed_cache_hit/ { hit += $2 }
      /^cache_miss/ { miss += $2 }
      END { printf "%-5s ccache    %d hits, %d misses (all rounds so far)\n", r, hit, miss }'
  fi
done
awk '{ w[$1] += $3; c[$1] += $4 }
     END { for (r in w) printf "%-5s total     wall %8.1f s   cpu %8.1f s\n", r, w[r], c[r] }' \
  "$work/figures" | sort
[ "${KOVA_BUILDTIME_KEEP:-0}" = 1 ] && echo "Logs in $work"
exit $failed
