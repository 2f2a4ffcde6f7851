#!/usr/bin/env bash
# The game in English through the built binary in a real terminal (tmux at 80 x 25): --language en, the
# opening questions answered with N and Y, the title, the menu, Cavalos solved, the menu without it, and
# 0 to leave. Every screen is awaited by its English text as po/en.po gives it, and must show none of the
# original's Portuguese words. The run ends with exit code 0 and the terminal as it was.
# Usage: english_game_in_tmux.sh GAME WAIT_STATUS SOURCE_ROOT
set -u
export LC_ALL=C.UTF-8
game=$(realpath "$1")
waiter=$(realpath "$2")
english_catalogue_root=$(realpath "$3")
source "$(dirname "$0")/tmux_game.sh"
source "$(dirname "$0")/english_texts.sh"
source "$(dirname "$0")/../solutions.sh"
started=$SECONDS

# Waits up to 60 s (a guard against a hang) for the pane to show every one of the texts; then the pane
# must hold no Portuguese word. $1 names the screen.
wait_english() {
  local what=$1
  shift
  local deadline=$((SECONDS + 60)) text shown
  while ((SECONDS < deadline)); do
    screen=$(tmux_ capture-pane -p -t game)
    shown=1
    for text in "$@"; do [[ "$screen" == *"$text"* ]] || shown=0; done
    if ((shown)); then
      if grep -qwE -- "$portuguese_words" <<<"$screen"; then
        fail "$what: Portuguese on the English screen: $(grep -owE -- "$portuguese_words" <<<"$screen" | sort -u | tr '\n' ' ')"
        echo "$screen"
      fi
      return 0
    fi
    [[ -s "$work/rc" ]] && break
    sleep 0.1
  done
  echo "FAIL: waited in vain for $what ($*) after $((SECONDS - started)) s; the screen:"
  echo "$screen"
  exit 1
}
keys() { tmux_ send-keys -t game "$@"; }

sound_question=$(english "QUERES SOM?  (S/N) ") || exit 1
colour_question=$(english "QUERES COR?  (S/N) ") || exit 1
menu_heading=$(english " PROBLEMAS DISPONIVEIS:") || exit 1
menu_prompt=$(english "QUE QUERES? ") || exit 1
cavalos_title=$(english "     > CAVALOS #") || exit 1
press_a_key=$(english "PRIME UMA TECLA #") || exit 1
first_prompt=$(english "MOVER DE...  [1..9]   ") || exit 1
counter=$(english "movimento  actual : ") || exit 1
solved=$(english "              #######*****===-- PARABENS! --===*****#######") || exit 1

game_args="--language en"
start_game SDL_AUDIODRIVER=dummy
wait_english "sound question" "$sound_question"
keys n
wait_english "colour question" "$colour_question"
keys Y
# The title reads no key before its finished screen: the Space waits for it.
keys Space
wait_english "menu" "$menu_heading" "$menu_prompt" "  3 - Cavalos"

keys 3
wait_english "cavalos page" "$cavalos_title" "$press_a_key"
keys Space
moves=$(solution_keys cavalos)
for ((i = 0; i < ${#moves} / 2; ++i)); do
  wait_english "knight move $((i + 1))" "$counter $i"$'\n' "$first_prompt"
  keys "${moves:2 * i:1}"
  # The second prompt stands where the first did.
  deadline=$((SECONDS + 60))
  while [[ "$(tmux_ capture-pane -p -t game)" == *"$first_prompt"* ]] && ((SECONDS < deadline)); do sleep 0.1; done
  keys "${moves:2 * i + 1:1}"
done
wait_english "cavalos solved" "$solved" "$counter 16"$'\n'
keys Space
wait_english "menu without cavalos" "$menu_heading" "  4 - Rainhas"
[[ "$screen" != *"3 - Cavalos"* ]] || fail "the menu still lists Cavalos after it was solved"
keys 0

wait_for_exit || { echo "FAIL: the game did not end"; exit 1; }
[[ "$(cat "$work/rc")" == 0 ]] || fail "exit code $(cat "$work/rc")"
check_restored "the end"
[[ -s "$work/stderr" ]] && { echo "the game's standard error:"; cat "$work/stderr"; }
finish "the game in English under tmux passed in $((SECONDS - started)) s"
