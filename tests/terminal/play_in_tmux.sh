#!/usr/bin/env bash
# Plays the built game in a real terminal: tmux at 80 x 25 with a UTF-8 locale. Checks the menu row by
# row, entry 6's page, the ending through entry 0, and an ending by SIGTERM; each must leave the
# terminal's settings as they were and the main screen back.
set -u
game=$(realpath "$1")
source "$(dirname "$0")/tmux_game.sh"

# Row n (1-based) of the pane, all 80 columns.
row() { tmux_ capture-pane -p -N -t game | sed -n "${1}p"; }
# Answers the opening questions and waits for the menu, pressing a key while the title waits for one.
reach_menu() {
  wait_for "QUERES SOM?" 60 || { fail "no sound question"; return 1; }
  tmux_ send-keys -t game s
  wait_for "QUERES COR?" 10 || { fail "no colour question"; return 1; }
  tmux_ send-keys -t game s
  local deadline=$((SECONDS + 90))
  local next_key=$((SECONDS + 2))
  while ((SECONDS < deadline)); do
    [[ "$(row 15)" == "$(padded " PROBLEMAS DISPONIVEIS:")" ]] && [[ "$(row 25)" == "$(padded "QUE QUERES? ")" ]] && return 0
    if ((SECONDS >= next_key)); then
      tmux_ send-keys -t game Space  # the menu ignores it
      next_key=$((SECONDS + 5))
    fi
    sleep 0.2
  done
  fail "the menu did not come"
  return 1
}

# --- Run 1: the menu, entry 6, entry 0.
start_game
if reach_menu; then
  expected=(
    [15]=" PROBLEMAS DISPONIVEIS:" [16]="" [17]="  1 - Travessia2" [18]="  2 - Divisao2" [19]="  3 - Cavalos"
    [20]="  4 - Rainhas" [21]="  5 - Permuta" [22]="  6 - Ratoeira" [23]="  0 - abandonar" [24]=""
    [25]="QUE QUERES? ")
  for n in $(seq 15 25); do
    actual=$(row "$n")
    [[ "$actual" == "$(padded "${expected[$n]}")" ]] || fail "menu row $n is '$actual'"
  done
  [[ "$(tmux_ display -p -t game '#{cursor_x},#{cursor_y}')" == "12,24" ]] || fail "cursor not after the prompt"
  tmux_ capture-pane -p -e -t game | grep -qF $'\e[32m PROBLEMAS DISPONIVEIS:' || fail "menu title not green"

  tmux_ send-keys -t game 6
  if wait_for "Primeiro tens que acabar os outros problemas." 10; then
    sleep 0.3
    [[ "$(row 21)" == "$(padded "   Primeiro tens que acabar os outros problemas.")" ]] || fail "entry 6 row 21 is '$(row 21)'"
    tmux_ send-keys -t game x
    wait_for "QUE QUERES?" 10 || fail "no menu after entry 6"
    sleep 0.3
  else
    fail "entry 6 page did not come"
  fi
  tmux_ send-keys -t game 0
  if wait_for_exit; then
    [[ "$(cat "$work/rc")" == 0 ]] || fail "entry 0 exit code $(cat "$work/rc")"
    check_restored "entry 0"
  fi
fi

# --- Run 2: SIGTERM at the menu.
start_game
if reach_menu; then
  kill -TERM "$(cat "$work/pid")"
  if wait_for_exit; then
    [[ "$(cat "$work/rc")" == 143 ]] || fail "SIGTERM exit code $(cat "$work/rc")"
    check_restored "SIGTERM"
  fi
fi

finish "terminal checks passed"
