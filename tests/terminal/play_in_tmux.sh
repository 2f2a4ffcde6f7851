#!/usr/bin/env bash
# Plays the built game in a real terminal: tmux at 80 x 25 with a UTF-8 locale. Checks the menu row by
# row, entry 6's page, the ending through entry 0 with its last click sounding whole, and the endings by
# Ctrl+C, SIGTERM and SIGHUP, which must end the process by that very signal; each must leave the
# terminal's settings as they were and the main screen back. Then the numeric keypad as tmux sends it in
# application keypad mode: its digits answer Cavalos' prompts (with xterm's description, which names
# some of its keys, and with tmux's, which names none), and what it sends with NumLock off (the cursor
# keys' bytes) moves Rainhas' selection.
# Then the mouse: SGR reports choose the menu entry and solve Cavalos; --no-mouse leaves the mouse to
# the terminal; every ending (a crash too) turns its reports off again, and so does a stop (Ctrl+Z).
# Last, Ctrl+Z and SIGQUIT ignored when the game starts stay ignored.
# Usage: play_in_tmux.sh GAME WAIT_STATUS [LAST_SOUND]   (LAST_SOUND: the audio_last_sound tool)
set -u
game=$(realpath "$1")
waiter=$(realpath "$2")
last_sound=${3:+$(realpath "$3")}
source "$(dirname "$0")/tmux_game.sh"
source "$(dirname "$0")/../solutions.sh"

# Row n (1-based) of the pane, all 80 columns.
row() { tmux_ capture-pane -p -N -t game | sed -n "${1}p"; }
# Answers both opening questions with the key $1.
answer_questions() {
  wait_for "QUERES SOM?" 60 || { fail "no sound question"; return 1; }
  tmux_ send-keys -t game "$1"
  wait_for "QUERES COR?" 60 || { fail "no colour question"; return 1; }
  tmux_ send-keys -t game "$1"
}
# Waits for the text cursor at column $1's first number, row its second (0-based), up to $2 seconds.
wait_for_cursor() {
  local deadline=$(($(now_ms) + 1000 * $2))
  while (($(now_ms) < deadline)); do
    [[ "$(tmux_ display -p -t game '#{cursor_x},#{cursor_y}')" == "$1" ]] && return 0
    sleep 0.2
  done
  return 1
}
# Row n (1-based) of the last capture of act_until, trailing blanks dropped.
screen_row() { sed -n "${1}p" <<<"$screen" | sed 's/ *$//'; }
# Answers the opening questions and waits for the menu: once the title stands finished (its last line
# typed and the cursor behind it), a Space passes it.
reach_menu() {
  answer_questions s || return 1
  if ! wait_for_cursor "66,22" 120 || ! wait_for "DEIXE-NOS PENSAR POR VOCE" 60; then
    fail "the title did not finish"
    return 1
  fi
  # shellcheck disable=SC2016  # act_until evaluates it
  # Without trailing blanks: under another description the rows may end in cleared cells, not blanks.
  act_until '[[ "$(screen_row 15)" == " PROBLEMAS DISPONIVEIS:" && "$(screen_row 25)" == "QUE QUERES?" ]]' 60 \
    tmux_ send-keys -t game Space && return 0
  fail "the menu did not come"
  return 1
}

# --- Run 1: the menu, entry 6, entry 0; the speaker on the sound library's disk driver.
start_game SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw"
if reach_menu; then
  expected=(
    [15]=" PROBLEMAS DISPONIVEIS:" [16]="" [17]="  1 - Travessia2" [18]="  2 - Divisao2" [19]="  3 - Cavalos"
    [20]="  4 - Rainhas" [21]="  5 - Permuta" [22]="  6 - Ratoeira" [23]="  0 - abandonar" [24]=""
    [25]="QUE QUERES? ")
  [[ "$(mouse_modes)" == "1 1" ]] || fail "the game has not the mouse's SGR reports ($(mouse_modes))"
  for n in $(seq 15 25); do
    actual=$(row "$n")
    [[ "$actual" == "$(padded "${expected[$n]}")" ]] || fail "menu row $n is '$actual'"
  done
  [[ "$(tmux_ display -p -t game '#{cursor_x},#{cursor_y}')" == "12,24" ]] || fail "cursor not after the prompt"
  tmux_ capture-pane -p -e -t game | grep -qF $'\e[32m PROBLEMAS DISPONIVEIS:' || fail "menu title not green"

  tmux_ send-keys -t game 6
  if wait_for "Primeiro tens que acabar os outros problemas." 60; then
    sleep 0.3
    [[ "$(row 21)" == "$(padded "   Primeiro tens que acabar os outros problemas.")" ]] || fail "entry 6 row 21 is '$(row 21)'"
    tmux_ send-keys -t game x
    wait_for "QUE QUERES?" 60 || fail "no menu after entry 6"
    sleep 0.3
  else
    fail "entry 6 page did not come"
  fi
  tmux_ send-keys -t game 0
  if wait_for_exit; then
    [[ "$(ending)" == "exit 0" ]] || fail "entry 0 ended by '$(ending)'"
    check_restored "entry 0"
    # The key that ends the game clicks for 10 ms at 400 Hz, played whole before the speaker closes.
    if [[ -n "$last_sound" ]]; then
      verdict=$("$last_sound" "$work/audio.raw" 10 400) || fail "entry 0: not the whole click at the end ($verdict)"
      echo "entry 0: $verdict"
    fi
  fi
fi

# Checks that the game, interrupted by signal $2 (a number), ended by that signal: the waiting parent sees
# it, the shell shows 128 + n, and the terminal is as it was.
check_ended_by() {
  if wait_for_exit; then
    [[ "$(ending)" == "signal $2" ]] || fail "$1: ended by '$(ending)', not by signal $2"
    [[ "$(cat "$work/rc")" == $((128 + $2)) ]] || fail "$1: the shell saw $(cat "$work/rc")"
    check_restored "$1"
  fi
}

# Answers the two opening questions and waits until the title has begun (the page is gone).
reach_title() {
  answer_questions n || return 1
  local deadline=$(($(now_ms) + 60000))
  while (($(now_ms) < deadline)); do
    tmux_ capture-pane -p -t game | grep -qF "QUERES COR?" || return 0
    sleep 0.1
  done
  fail "the title did not begin"
  return 1
}

# --- Run 2: Ctrl+C at the first question.
start_game
if wait_for "QUERES SOM?" 60; then
  tmux_ send-keys -t game C-c
  check_ended_by "Ctrl+C" 2
else
  fail "no sound question for Ctrl+C"
fi

# --- Runs 3 and 4: SIGTERM and SIGHUP in the title.
for signal in TERM HUP; do
  start_game
  if reach_title; then
    kill -"$signal" "$(cat "$work/pid")"
    check_ended_by "SIG$signal in the title" "$(kill -l "$signal")"
  fi
done

# --- Run 5: SIGTERM at the menu.
start_game
if reach_menu; then
  kill -TERM "$(cat "$work/pid")"
  check_ended_by "SIGTERM at the menu" 15
fi

# Waits for Cavalos' count of moves to read $1, up to $2 seconds.
wait_for_move() {
  local deadline=$(($(now_ms) + 1000 * $2))
  while (($(now_ms) < deadline)); do
    tmux_ capture-pane -p -t game | grep -qE "movimento  actual : $1( |$)" && return 0
    sleep 0.1
  done
  return 1
}

# Cavalos from the menu, its page passed with the keypad's Enter.
open_cavalos() {
  tmux_ send-keys -t game 3
  wait_for "PRIME UMA TECLA" 60 || { fail "$1: no Cavalos page"; return 1; }
  tmux_ send-keys -t game KPEnter
  wait_for "MOVER DE..." 60 || { fail "$1: no Cavalos board after the keypad's Enter"; return 1; }
}

# --- Run 6: xterm's description, which names the keypad's corners and centre (ka1, kb2, ...) and, as
# extensions, its other keys. Cavalos solved with the keypad alone, typed a move ahead; then in Rainhas the
# keypad with NumLock off, whose Down and Right send the cursor keys' bytes, moves the selection.
start_game TERM=xterm
if reach_menu && open_cavalos "xterm keypad"; then
  # Typed ahead a move at a time: the PC kept 15 keystrokes and dropped what came while they waited.
  solution=$(solution_keys cavalos)
  for ((i = 0; i < ${#solution}; i += 2)); do
    tmux_ send-keys -t game "KP${solution:i:1}" "KP${solution:i+1:1}"
    ((i + 2 < ${#solution})) && wait_for_move $((i / 2 + 1)) 60
  done
  if wait_for "PARABENS!" 60; then
    tmux_ send-keys -t game Space  # waits in the queue through the fanfare
    wait_for "QUE QUERES?" 60 || fail "xterm keypad: no menu after Cavalos"
    sleep 0.3
    tmux_ send-keys -t game 4
    if wait_for "PRIME UMA TECLA" 60; then
      tmux_ send-keys -t game KPEnter
      if wait_for_cursor "21,1" 60; then
        tmux_ send-keys -t game -H 1b 4f 42 1b 4f 43  # ESC O B, ESC O C
        wait_for_cursor "25,3" 60 || fail "xterm keypad: NumLock-off Down and Right did not move the selection"
        tmux_ send-keys -t game Space
        wait_for "1 RAINHAS" 60 || fail "xterm keypad: no queen placed after the selection moved"
      else
        fail "xterm keypad: no Rainhas board"
      fi
    else
      fail "xterm keypad: no Rainhas page"
    fi
  else
    fail "xterm keypad: Cavalos not solved by the keypad ($(tmux_ capture-pane -p -t game | sed -n 7p))"
  fi
  kill -TERM "$(cat "$work/pid")"
  check_ended_by "SIGTERM after the keypad under xterm" 15
fi

# --- Run 7: tmux's own description, which names none of the keypad's keys: its bytes reach the game.
start_game
if reach_menu && open_cavalos "tmux keypad"; then
  tmux_ send-keys -t game KP1
  wait_for "DE 1 PARA" 60 || fail "tmux keypad: KP1 did not answer the first prompt"
  tmux_ send-keys -t game KP6
  wait_for "movimento  actual : 1" 60 || fail "tmux keypad: KP6 did not make the move"
  kill -TERM "$(cat "$work/pid")"
  check_ended_by "SIGTERM after the keypad under tmux" 15
fi

# Clicks at row $1, column $2 until the text $3 (an extended regular expression) is on the screen: the
# click made on the screen as it stands, and again only while that screen stands (see act_until).
click_until() {
  # shellcheck disable=SC2034  # the pattern is read by the check that act_until evaluates
  local pattern=$3
  # shellcheck disable=SC2016  # act_until evaluates it
  act_until 'grep -qE -- "$pattern" <<<"$screen"' 60 click_at "$1" "$2"
}

# --- Run 8: the mouse. A click on the menu's line opens Cavalos, a click anywhere passes its page, and
# clicks on the board's cells solve it.
start_game
if reach_menu; then
  if click_until 18 5 "PRIME UMA TECLA"; then
    if click_until 10 40 "MOVER DE"; then
      solution=$(solution_keys cavalos)
      solved=1
      # Cell k's inside, as the board is drawn: the keypad's order, 7 8 9 at the top.
      cell_row() { echo $((12 - 4 * (($1 - 1) / 3) + 1)); }
      cell_column() { echo $((8 * (($1 - 1) % 3) + 7)); }
      for ((i = 0; i < ${#solution}; i += 2)); do
        from=${solution:i:1}
        to=${solution:i+1:1}
        click_until "$(cell_row "$from")" "$(cell_column "$from")" "DE $from PARA" ||
          { solved=0; break; }
        awaited="movimento  actual : $((i / 2 + 1))( |$)"
        ((i + 2 == ${#solution})) && awaited="PARABENS!"
        click_until "$(cell_row "$to")" "$(cell_column "$to")" "$awaited" || { solved=0; break; }
      done
      ((solved)) || fail "mouse: Cavalos not solved by clicks ($(tmux_ capture-pane -p -t game | sed -n 7p))"
    else
      fail "mouse: a click did not pass Cavalos' page"
    fi
  else
    fail "mouse: a click on the menu's line did not open Cavalos"
  fi
  kill -TERM "$(cat "$work/pid")"
  check_ended_by "SIGTERM after the mouse" 15
fi

# --- Run 9: --no-mouse leaves the mouse to the terminal: no reports asked for, and a report typed
# anyway clicks nothing.
game_args=--no-mouse
start_game
if reach_menu; then
  [[ "$(mouse_modes)" == "0 0" ]] || fail "--no-mouse: the game took the mouse ($(mouse_modes))"
  click_at 18 5
  sleep 1
  [[ "$(row 25 | sed 's/ *$//')" == "QUE QUERES?" ]] || fail "--no-mouse: a click reached the menu"
  kill -TERM "$(cat "$work/pid")"
  check_ended_by "SIGTERM with --no-mouse" 15
fi
game_args=""

# --- Run 10: a crash: the handler's reset turns the mouse's reports off too.
start_game
if reach_menu; then
  kill -SEGV "$(cat "$work/pid")"
  check_ended_by "SIGSEGV at the menu" 11
fi

# --- Run 11: Ctrl+Z, in a shell with job control (the wrapper has none). Stopped, the terminal has its
# mouse back with the rest of its state; brought back with fg, the game takes the reports again.
wait_for_modes() {
  local deadline=$(($(now_ms) + 60000))
  while [[ "$(mouse_modes)" != "$1" ]] && (($(now_ms) < deadline)); do sleep 0.1; done
  [[ "$(mouse_modes)" == "$1" ]]
}
start_shell
tmux_ send-keys -t game "$(printf '%q' "$game")" Enter
if wait_for "QUERES SOM?" 60; then
  wait_for_modes "1 1" || fail "job control: the game has not the mouse's reports ($(mouse_modes))"
  tmux_ send-keys -t game C-z
  wait_for_modes "0 0" || fail "stopped by Ctrl+Z: the terminal still reports the mouse ($(mouse_modes))"
  [[ "$(tmux_ display -p -t game '#{alternate_on}')" == 0 ]] || fail "stopped by Ctrl+Z: still on the alternate screen"
  tmux_ send-keys -t game fg Enter
  wait_for_modes "1 1" || fail "back with fg: the game has not the mouse's reports again ($(mouse_modes))"
  tmux_ send-keys -t game C-c
  wait_for_modes "0 0" || fail "Ctrl+C after the stop: the terminal still reports the mouse ($(mouse_modes))"
else
  fail "job control: no sound question"
fi

# --- Run 12: Ctrl+Z and SIGQUIT ignored when the game started stay ignored.
check_ignored_signals_kept "ignored signals" "$game"

finish "terminal checks passed"
