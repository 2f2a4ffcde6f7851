#!/usr/bin/env bash
# The README's screenshots are the game's own: drawn again now, each must equal the committed picture
# pixel for pixel. When the game's screens change, scripts/screenshots.sh draws them anew.
# Usage: screenshots_current.sh SNAPSHOT_TOOL COMMITTED_DIR
set -u
tool=$1
committed=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$tool" screenshots "$work" >/dev/null || { echo "the snapshot tool failed"; exit 1; }
faults=0
for drawn in "$work"/*.png; do
  name=$(basename "$drawn")
  if [[ ! -f "$committed/$name" ]]; then
    echo "$name: drawn, but not in $committed"
    faults=$((faults + 1))
  elif ! cmp -s "$drawn" "$committed/$name"; then
    # The same pixels may still be packed differently by another PNG library.
    differing=$(compare -metric AE "$drawn" "$committed/$name" null: 2>&1)
    if [[ "$differing" != 0 ]]; then
      echo "$name: $differing pixels differ from the committed picture; run scripts/screenshots.sh"
      faults=$((faults + 1))
    fi
  fi
done
for kept in "$committed"/*.png; do
  [[ -f "$work/$(basename "$kept")" ]] || { echo "$(basename "$kept"): committed, but the game no longer draws it"; faults=$((faults + 1)); }
done
((faults == 0)) || exit 1
echo "$(ls "$work" | wc -l) screenshots match the game"
