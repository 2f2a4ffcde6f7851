#!/usr/bin/env bash
# The page's maskable icon: the knight whole inside the circle of 80 % of the side that every home
# screen's mask leaves (nothing but black outside it), and the same picture as the plain icon, only
# smaller. Sizes the tool does not draw are refused.
# Usage: maskable_icon.sh PROBLEMAS_SNAPSHOT
set -uo pipefail
snapshot=$1
command -v convert >/dev/null || { echo "no ImageMagick (convert): skipped"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
faults=0
fail() { echo "FAIL: $*"; faults=$((faults + 1)); }

"$snapshot" maskable-icon 512 "$work/maskable.png" || fail "no maskable icon drawn"
"$snapshot" icon 512 "$work/plain.png" || fail "no plain icon drawn"
# Outside the safe circle (radius 204.8 about the middle): every pixel black.
outside=$(convert "$work/maskable.png" +antialias -fill black -draw "circle 256,256 256,52" -format '%[fx:maxima]' info:)
[ "$outside" = 0 ] || fail "the maskable icon has colour outside its safe circle (maxima $outside)"
# Inside it the knight's red and the square's green.
inside=$(convert "$work/maskable.png" -format '%[fx:maxima.r] %[fx:maxima.g]' info:)
{ [ "${inside%% *}" != 0 ] && [ "${inside##* }" != 0 ]; } || fail "the maskable icon shows no knight ($inside)"
# The same picture as the plain icon, at the size the safe square leaves (512 * 0.56 = 286).
convert "$work/maskable.png" -crop 286x286+113+113 +repage "$work/middle.png"
convert "$work/plain.png" -filter point -resize 286x286 "$work/plain-small.png"
differing=$(compare -metric AE "$work/middle.png" "$work/plain-small.png" null: 2>&1)
# Two reductions of the same source differ only along the strokes' edges.
[ "${differing%%.*}" -lt 8000 ] || fail "the maskable icon's middle is not the plain icon ($differing pixels differ)"
for size in 0 100 1024 abc 192x; do
  "$snapshot" icon "$size" "$work/x.png" 2>/dev/null && fail "icon size '$size' was drawn"
done
"$snapshot" maskable-icon 32 "$work/x.png" 2>/dev/null && fail "a 32 pixel maskable icon was drawn"
[ "$faults" -eq 0 ] && echo "the maskable icon keeps the knight inside its safe circle"
exit "$faults"
