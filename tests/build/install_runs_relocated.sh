#!/usr/bin/env bash
# `cmake --install` must give a game that runs from wherever its folder is moved, on a machine
# without the source or build tree: it finds its assets beside itself, every picture it draws
# is there (none is the missing-picture checkerboard), and the desktop entry and icons are in
# place.
# Usage: install_runs_relocated.sh BUILD_DIR SOURCE_DIR PYTHON
set -euo pipefail
build="$(cd "$1" && pwd)"
src="$(cd "$2" && pwd)"
python="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
status=0
fail() {
  echo "$*"
  status=1
}

cmake --install "$build" --prefix "$work/first" >"$work/install.log" ||
  { cat "$work/install.log"; echo "expected cmake --install to succeed"; exit 1; }
mv "$work/first" "$work/moved"
prefix="$work/moved"
mkdir "$work/data"

for f in bin/critterdash share/applications/critterdash.desktop share/icons/hicolor/scalable/apps/critterdash.svg \
  share/critterdash/assets/ProjectSettings.json; do
  [ -e "$prefix/$f" ] || fail "expected $f in the installed game, but it is missing"
done
for size in 32 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/critterdash.png"
  if [ ! -f "$icon" ]; then
    fail "expected the ${size} px icon at ${icon#"$prefix/"}, but it is missing"
    continue
  fi
  got="$("$python" -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]))' "$icon")"
  [ "$got" = "${size}x${size}" ] || fail "expected the ${size} px icon to be ${size}x${size}, got $got"
done
if ! out="$(desktop-file-validate "$prefix/share/applications/critterdash.desktop" 2>&1)" || [ -n "$out" ]; then
  fail "expected a valid desktop entry, desktop-file-validate says: $out"
fi
grep -qx 'Icon=critterdash' "$prefix/share/applications/critterdash.desktop" ||
  fail "expected the desktop entry to name the icon critterdash"

# The run: an empty environment, from /, with the source and build trees hidden where the
# system lets an unprivileged user mount over them (else they only stay off the binary's path).
run=(env -i PATH=/usr/bin:/bin "$prefix/bin/critterdash" --headless --autoplay --world 0 --level 0 --animal 0
  --frames 6000 --data-dir "$work/data" --screenshot "$work/shot.png@400" --log "$work/game.log")
hide=""
trees=("$src")
case "$build/" in "$src"/*) ;; *) trees+=("$build") ;; esac # a build inside the sources goes with them
for tree in "${trees[@]}"; do
  case "$work/" in "$tree"/*) continue ;; esac # never hide the folder the game runs from
  hide+="mount -t tmpfs none '$tree' && "
done
hidden=no
if unshare -r -m true 2>/dev/null; then
  hidden=yes
  (cd / && unshare -r -m sh -c "$hide exec \"\$@\"" sh "${run[@]}") >"$work/out.txt" 2>&1 && rc=0 || rc=$?
else
  (cd / && "${run[@]}") >"$work/out.txt" 2>&1 && rc=0 || rc=$?
fi
[ "$rc" -eq 0 ] || { cat "$work/out.txt"; fail "expected the installed game to finish the race (exit 0), got exit $rc"; }
grep -q '^race finished: place' "$work/out.txt" || fail "expected a result line from the installed game, got: $(cat "$work/out.txt")"
grep -qxF "asset folders: \"$prefix/share/critterdash/assets\"" "$work/game.log" ||
  fail "expected the game to use only the assets beside it, the log says: $(grep 'asset folders' "$work/game.log" || echo nothing)"
if grep -q 'no such file in the asset folders' "$work/game.log"; then
  fail "expected every resource in the installed assets, missing: $(grep 'no such file in the asset folders' "$work/game.log" | head -5)"
fi

# The missing-picture checkerboard is #ff00ff and #600060: a few of its pixels would be chance,
# a whole sprite of them is a picture the installation left out.
if [ -f "$work/shot.png" ]; then
  "$python" - "$work/shot.png" "$src/tools/art" <<'EOF' || status=1
import sys
sys.path.insert(0, sys.argv[2])
from artcheck import png_rgba
w, h, rows = png_rgba(open(sys.argv[1], "rb").read())
pixels = [p[:3] for row in rows for p in row]
board = sum(1 for p in pixels if p in ((255, 0, 255), (96, 0, 96)))
colours = len(set(pixels))
if board > len(pixels) // 200:
    print(f"expected no missing-picture checkerboard in the race, got {board} of {len(pixels)} pixels")
    sys.exit(1)
if colours < 200:
    print(f"expected a drawn race (hundreds of colours), got {colours} colours")
    sys.exit(1)
EOF
else
  fail "expected a screenshot from the installed game, got none"
fi
[ "$status" -eq 0 ] && echo "installed game ran from $prefix (source and build trees hidden: $hidden)"
exit $status
