#!/usr/bin/env bash
# The remembered run in a real terminal (tmux at 80 x 25): a plain start that solves Travessia and quits
# leaves the state file; --continue then starts at the menu with Travessia's mark and the answers given,
# asking nothing and playing no title. A broken state file, a newer program's, and a state folder the game
# cannot write: each is one line on standard error after the terminal is back, and the game plays.
# Usage: continue_in_tmux.sh GAME WAIT_STATUS
set -u
export LC_ALL=C.UTF-8
game=$(realpath "$1")
waiter=$(realpath "$2")
source "$(dirname "$0")/tmux_game.sh"

state_home=$work/state-home
state=$state_home/problemas/state
keys() { tmux_ send-keys -t game "$@"; }
pane() { tmux_ capture-pane -p -t game; }
# Waits for the text on the pane, a guard of 60 s against a hang; a screen that never comes ends the test.
await() {
  wait_for "$1" 60 && return 0
  echo "FAIL: waited in vain for '$1'; the screen:"
  pane
  [[ -s "$work/stderr" ]] && echo "standard error:" && cat "$work/stderr"
  exit 1
}
# The game's lines about its state on standard error.
state_lines() { grep -c -e 'state' "$work/stderr" || true; }
boat() { printf ' \\__%s_%s_%s__/ ' "$1" "$2" "$3"; }
# Waits for row $1 to hold $3 at column $2 (1-based).
await_at() {
  local deadline=$(($(now_ms) + 60000)) row
  while (($(now_ms) < deadline)); do
    row=$(pane | sed -n "$1p")
    [[ "${row:$2-1:${#3}}" == "$3" ]] && return 0
    sleep 0.1
  done
  echo "FAIL: waited in vain for '$3' at row $1, column $2; the screen:"
  pane
  exit 1
}

# --- A plain start: no sound, no colour, the title, Travessia solved, then entry 0.
start_game XDG_STATE_HOME="$state_home"
await "QUERES SOM?  (S/N)"
keys n
await "QUERES COR?  (S/N)"
keys n
# The title reads no key before its finished screen, where the cursor rests at the notice's end.
await "Programa desenvolvido pela TelBrix Corporation em 1996"
deadline=$(($(now_ms) + 60000))
until [[ "$(tmux_ display -p -t game '#{cursor_x},#{cursor_y}')" == "66,22" ]] || (($(now_ms) > deadline)); do
  sleep 0.1
done
keys Space
await "QUE QUERES?"
keys 1
await "PRIME UMA TECLA"
keys Space
unload="QUE TIRO DO BARCO ?" load="QUE PONHO NO BARCO ?"
await_at 10 6 "$load"
for turn in "12 :47:$(boat o o ' ')" "1  :22:$(boat ' ' o ' ')" "23 :47:$(boat ' ' ' ' O)" \
            "31 :22:$(boat o ' ' ' ')" " 2:47:$(boat o o ' ')"; do
  IFS=: read -r turn_keys column picture <<<"$turn"
  keys -l "$turn_keys"
  await_at 20 "$column" "$picture"
  await_at 10 6 "$unload"
done
keys -l "12 "
await "PARABENS!!        PRIME UMA TECLA"
keys Space
await "QUE QUERES?"
keys 0
wait_for_exit
[[ "$(cat "$work/rc")" == 0 ]] || fail "the plain run ended with $(cat "$work/rc")"
expected=$'problemas-state 1\nsolved 1\nsound off\ncolour off'
[[ "$(cat "$state" 2>&1)" == "$expected" ]] || fail "the state file after Travessia: $(cat "$state" 2>&1)"
[[ "$(state_lines)" == 0 ]] || fail "the plain run said: $(cat "$work/stderr")"

# --- --continue: the menu at once, without Travessia, light grey (colour was refused), then entry 0.
game_args="--continue"
start_game XDG_STATE_HOME="$state_home"
await "QUE QUERES?"
menu=$(pane)
grep -qF "QUERES SOM?" <<<"$menu" && fail "--continue asked the opening question"
grep -qF "  1 - Travessia2" <<<"$menu" && fail "--continue shows Travessia, which was solved"
for entry in "  2 - Divisao2" "  3 - Cavalos" "  4 - Rainhas" "  5 - Permuta" " PROBLEMAS DISPONIVEIS:"; do
  grep -qxF "$(padded "$entry")" <<<"$menu" || grep -qx -- "$entry *" <<<"$menu" || fail "--continue's menu lacks '$entry'"
done
# Colour off: no green on the screen (the heading is green with colour on).
tmux_ capture-pane -p -e -t game | grep -qE $'\e\\[(32|38;5;2)m' && fail "--continue drew in colour, which was refused"
keys 0
wait_for_exit
[[ "$(cat "$work/rc")" == 0 ]] || fail "the continued run ended with $(cat "$work/rc")"
[[ "$(cat "$state")" == "$expected" ]] || fail "the state file after the continued run: $(cat "$state")"

# --- What the game says of a state it cannot use: one line after the terminal is back, and it plays (the
# opening page, since nothing usable is remembered; the answers given, then Ctrl+C).
play_to_the_answers() {
  start_game XDG_STATE_HOME="$1"
  await "QUERES SOM?  (S/N)"
  keys s
  await "QUERES COR?  (S/N)"
  keys s
  await "DEIXE-NOS PENSAR POR VOCE"
  keys C-c
  wait_for_exit
}
expect_one_line() {  # the pattern the one line matches, what it is about
  local lines
  lines=$(grep -c '^problemas: .*state' "$work/stderr")
  [[ "$lines" == 1 ]] || fail "$2: $lines lines about the state: $(cat "$work/stderr")"
  grep -qE "^problemas: $1" "$work/stderr" || fail "$2: standard error says $(cat "$work/stderr")"
}

printf 'problemas-state 1\nsolved 1\nsou' >"$state"
play_to_the_answers "$state_home"
expect_one_line "$state is not a state this game wrote: .*; it was set aside as $state\\.bad-[0-9-]+ and a new one is kept" \
  "a broken state file"
aside=("$state".bad-*)
[[ "$(cat "${aside[0]}")" == $'problemas-state 1\nsolved 1\nsou' ]] || fail "the broken file set aside is not the broken file"
[[ "$(cat "$state")" == $'problemas-state 1\nsolved\nsound on\ncolour on' ]] || fail "after the broken one: $(cat "$state")"

newer=$'problemas-state 2\nsolved 12\nsomething new'
printf '%s\n' "$newer" >"$state"
play_to_the_answers "$state_home"
expect_one_line "$state was written by a newer problemas \\(its state version 2\\): left as it is" "a newer state file"
[[ "$(cat "$state")" == "$newer" ]] || fail "the newer state file was changed: $(cat "$state")"

# A folder the game may not write: read-only to a player; root writes anywhere, so for root the state
# home lies under a plain file, where no folder can be made.
if (($(id -u) == 0)); then
  touch "$work/a-file"
  unwritable=$work/a-file
  where="$work/a-file/problemas/state"
else
  unwritable=$work/read-only
  mkdir -p "$unwritable/problemas"
  chmod 555 "$unwritable/problemas"
  where="$unwritable/problemas/state"
fi
play_to_the_answers "$unwritable"
expect_one_line "the run could not be kept in $where \\(.*\\); the game played on without remembering it" \
  "a state folder the game cannot write"
[[ "$(ending)" == "signal 2" ]] || fail "the unwritable state's run ended by '$(ending)', not by its Ctrl+C"

if ((failures > 0)); then
  echo "$failures failure(s)"
  exit 1
fi
echo "the remembered run in the terminal: all checks passed"
