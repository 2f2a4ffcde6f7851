#!/usr/bin/env bash
# The README's screenshots, moving title and title sound are the game's own: drawn again now, each must
# equal the committed file (a still may be packed differently by another PNG library, so stills compare
# pixel for pixel; the GIF and the sound file are written the same way every time, so they compare byte
# for byte). When the game's screens or sounds change, scripts/screenshots.sh draws them anew.
# Usage: screenshots_current.sh SNAPSHOT_TOOL COMMITTED_DIR
set -u
tool=$1
committed=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$tool" screenshots "$work" >/dev/null || { echo "the snapshot tool failed"; exit 1; }
faults=0
for drawn in "$work"/*; do
  name=$(basename "$drawn")
  if [[ ! -f "$committed/$name" ]]; then
    echo "$name: drawn, but not in $committed"
    faults=$((faults + 1))
  elif cmp -s "$drawn" "$committed/$name"; then
    continue
  elif [[ "$name" == *.png ]]; then
    differing=$(compare -metric AE "$drawn" "$committed/$name" null: 2>&1)
    if [[ "$differing" != 0 ]]; then
      echo "$name: $differing pixels differ from the committed picture; run scripts/screenshots.sh"
      faults=$((faults + 1))
    fi
  else
    echo "$name: $(cmp "$drawn" "$committed/$name" 2>&1 | sed 's|.*differ: ||') differs from the committed file; run scripts/screenshots.sh"
    faults=$((faults + 1))
  fi
done
for kept in "$committed"/*; do
  [[ -f "$work/$(basename "$kept")" ]] || { echo "$(basename "$kept"): committed, but the game no longer draws it"; faults=$((faults + 1)); }
done
((faults == 0)) || exit 1
drawn=("$work"/*)
echo "${#drawn[@]} screenshots, the moving title and its sound match the game"
