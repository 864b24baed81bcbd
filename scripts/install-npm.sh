#!/usr/bin/env bash
# Installs the npm packages of flashplay/npm (the Flash emulator and the stroke data)
# from their lock file into <build folder>/npm. Run again after the lock file changes;
# an unchanged lock file is skipped. Nothing is fetched when the programs run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${1:?usage: install-npm.sh <build folder>}"
src="$root/flashplay/npm"
dest="$build/npm"
if ! command -v npm >/dev/null; then
  echo "install-npm: npm is not installed; TZFlashPlay will show no movies" >&2
  exit 0
fi
mkdir -p "$dest"
if [ -d "$dest/node_modules" ] && cmp -s "$src/package-lock.json" "$dest/package-lock.json"; then
  exit 0
fi
cp "$src/package.json" "$src/package-lock.json" "$dest/"
# Packages of the lock file only, no install scripts run.
(cd "$dest" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
