#!/usr/bin/env bash
# Building only the game, as scripts/play does, must also make the pictures, fonts and sounds it
# loads: a fresh clone once drew every sprite as the missing-texture checkerboard.
# Usage: game_target_builds_assets.sh SOURCE_DIR
set -euo pipefail
src="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
cmake -S "$src" -B "$dir" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release -DCD_BUILD_TESTS=OFF \
  -DCD_BUILD_BENCH=OFF >/dev/null
# A dry run walks every target that building the game alone would build (-k: the generators it
# would compile first are not there to run).
plan="$(cmake --build "$dir" --target critterdash -- -n -k 2>&1 || true)"
status=0
for step in pictures fonts sounds; do
  if ! grep -q -- "CMakeFiles/$step.dir/build" <<<"$plan"; then
    echo "expected building critterdash to make the $step, but it does not"
    status=1
  fi
done
exit $status
