#!/usr/bin/env bash
# F1 and F2 in the built game in a real terminal (tmux, UTF-8), in Cavalos: F1 shows the rules over the
# board and a key gives back the very screen (colours and cursor included); F2 asks on the prompt's row,
# "n" gives the screen back, "S" goes back to the menu with Cavalos still on it. Then the same with
# --screen-reader, from its plain lines: the rules told, the question told, the menu told after "S".
# Usage: problem_keys_in_tmux.sh GAME WAIT_STATUS
set -u
export LC_ALL=C.UTF-8  # the pane's rows measured in characters
game=$(realpath "$1")
waiter=$(realpath "$2")
source "$(dirname "$0")/tmux_game.sh"

# The pane as drawn, with its colours, and where its cursor stands.
drawn() { tmux_ capture-pane -p -e -t game; tmux_ display -p -t game '#{cursor_x},#{cursor_y}'; }
# Waits up to $2 seconds for the pane to be drawn exactly as $1.
wait_drawn() {
  local deadline=$(($(now_ms) + 1000 * $2))
  while (($(now_ms) < deadline)); do
    [[ "$(drawn)" == "$1" ]] && return 0
    sleep 0.2
  done
  return 1
}
# Lines holding the text $1 in all the pane has shown, its history included.
count_lines() { tmux_ capture-pane -p -S - -t game | grep -cF -- "$1"; }
# Waits up to $3 seconds for more than $2 lines holding the text $1.
wait_more() {
  local deadline=$(($(now_ms) + 1000 * $3))
  while (($(now_ms) < deadline)); do
    (($(count_lines "$1") > $2)) && return 0
    sleep 0.2
  done
  return 1
}
# The opening's two answers, the title passed (a Space typed while it plays waits for its end), the menu.
to_menu() {
  wait_for "QUERES SOM?" 60 || { fail "$1: no sound question"; return 1; }
  tmux_ send-keys -t game n
  wait_for "QUERES COR?" 60 || { fail "$1: no colour question"; return 1; }
  tmux_ send-keys -t game s
  # shellcheck disable=SC2016  # act_until evaluates it
  act_until '[[ "$screen" == *"QUE QUERES?"* ]]' 180 tmux_ send-keys -t game Space && return 0
  fail "$1: the menu did not come"
  return 1
}

# From the menu to Cavalos' first prompt, through its page.
to_cavalos_board() {
  tmux_ send-keys -t game 3
  wait_for "PRIME UMA TECLA" 60 || { fail "$1: no Cavalos page"; return 1; }
  tmux_ send-keys -t game Space
  wait_for "MOVER DE" 60 || { fail "$1: no Cavalos board"; return 1; }
}

# --- Run 1: the drawn terminal.
start_game SDL_AUDIODRIVER=dummy
if to_menu "drawn" && to_cavalos_board "drawn"; then
  board=$(drawn)

  tmux_ send-keys -t game F1
  wait_for "CAVALOS: REGRAS E TECLAS" 60 || fail "F1 showed no rules page"
  rules=$(tmux_ capture-pane -p -t game)
  for words in "só conta com 16 no máximo" "com mais de 20 a tentativa acaba" \
    "1>6,8 2>7,9 3>4,8 4>3,9 6>1,7 7>2,6 8>1,3 9>2,4" "F1 - estas regras      F2 - voltar ao menu" \
    "F1 - these rules       F2 - back to the menu"; do
    grep -qF -- "$words" <<<"$rules" || fail "the rules page lacks \"$words\""
  done
  tmux_ send-keys -t game x
  wait_drawn "$board" 60 || fail "the key after the rules did not give back the board as it was"

  tmux_ send-keys -t game F2
  wait_for "VOLTAR AO MENU? (S/N)" 60 || fail "F2 asked nothing"
  prompt_row=$(tmux_ capture-pane -p -t game | sed -n 14p)
  [[ "${prompt_row:40:21}" == "VOLTAR AO MENU? (S/N)" ]] || fail "the question is not on the prompt's row: $prompt_row"
  tmux_ send-keys -t game n
  wait_drawn "$board" 60 || fail "\"n\" did not give back the board as it was"

  tmux_ send-keys -t game F2
  wait_for "VOLTAR AO MENU? (S/N)" 60 || fail "F2 asked nothing the second time"
  tmux_ send-keys -t game S
  wait_for "QUE QUERES?" 60 || fail "\"S\" did not go back to the menu"
  tmux_ capture-pane -p -t game | grep -qF "  3 - Cavalos" || fail "Cavalos left but no longer on the menu"
  tmux_ send-keys -t game 0
  wait_for_exit
  [[ "$(ending)" == "exit 0" ]] || fail "the drawn run ended as '$(ending)'"
  check_restored "drawn"
fi

# --- Run 2: --screen-reader, from the lines it writes.
game_args="--screen-reader"
start_game SDL_AUDIODRIVER=dummy
if to_menu "screen reader" && to_cavalos_board "screen reader"; then
  prompts=$(count_lines "MOVER DE")
  tmux_ send-keys -t game F1
  wait_for "REGRAS E TECLAS" 60 || fail "screen reader: the rules were not told"
  wait_for "F2 - voltar ao menu" 60 || fail "screen reader: the rules' keys were not told"
  tmux_ send-keys -t game x
  wait_more "MOVER DE" "$prompts" 60 || fail "screen reader: the board was not told again after the rules"
  tmux_ send-keys -t game F2
  wait_for "VOLTAR AO MENU? (S/N)" 60 || fail "screen reader: the question was not told"
  menus=$(count_lines "QUE QUERES?")
  tmux_ send-keys -t game S
  wait_more "QUE QUERES?" "$menus" 60 || fail "screen reader: the menu was not told after \"S\""
  tmux_ send-keys -t game 0
  wait_for_exit
  [[ "$(ending)" == "exit 0" ]] || fail "the screen reader's run ended as '$(ending)'"
fi

finish "F1 and F2 in the terminal: the rules and the question over the screen, the screen given back, the menu"
