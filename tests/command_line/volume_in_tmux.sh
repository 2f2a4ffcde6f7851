#!/usr/bin/env bash
# --volume through the built game to the sound card: the opening page and the first moments of the title
# played in tmux on the sound library's disk driver, once at full volume and once at --volume 25, whose
# loudest sample must be a quarter of the other's; and a wrong --volume refused before anything opens.
# Usage: volume_in_tmux.sh GAME WAIT_STATUS
set -u
real_game=$(realpath "$1")
waiter=$(realpath "$2")
game=$real_game
source "$(dirname "$(realpath "$0")")/../terminal/tmux_game.sh"

# The loudest sample of a capture (32-bit floats).
loudest() { od -An -v -f "$1" | awk '{ for (i = 1; i <= NF; ++i) { v = $i < 0 ? -$i : $i; if (v > m) m = v } } END { printf "%.6f\n", m + 0 }'; }

# Plays the opening with sound and two seconds of the title, then Ctrl+C; its capture is audio-$1.raw.
play_opening() {
  start_game SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio-$1.raw"
  wait_for "QUERES SOM?" 60 || { fail "$1: no sound question"; return 1; }
  tmux_ send-keys -t game s
  wait_for "QUERES COR?" 60 || { fail "$1: no colour question"; return 1; }
  tmux_ send-keys -t game s
  sleep 2
  tmux_ send-keys -t game C-c
  wait_for_exit
}

play_opening full
full=$(loudest "$work/audio-full.raw")
printf '#!/bin/sh\nexec %q --volume 25 "$@"\n' "$real_game" >"$work/quarter.sh"
chmod +x "$work/quarter.sh"
game=$work/quarter.sh
play_opening quarter
quarter=$(loudest "$work/audio-quarter.raw")
echo "loudest sample: $full at full volume, $quarter at --volume 25"
awk -v full="$full" -v quarter="$quarter" 'BEGIN { exit !(full > 0.1 && quarter > 0.98 * full / 4 && quarter < 1.02 * full / 4) }' ||
  fail "--volume 25 gave $quarter against $full at full volume"

"$real_game" --volume 101 </dev/null >"$work/out" 2>"$work/err"
status=$?
[[ $status == 2 ]] || fail "--volume 101 ended with $status, not the usage error's 2"
grep -qF -- "--volume takes a whole number from 0 to 100, not '101'" "$work/err" || fail "--volume 101: $(cat "$work/err")"
finish "--volume scales the game's sound and refuses what is not a percentage"
