#!/usr/bin/env bash
# The built game on a machine whose audio device cannot be opened (ALSA asked for a device that is not
# there, as on a machine without a card), played as a player would:
#   1. the drawn terminal (tmux, 80 x 27): "N" to sound, and no word of devices anywhere, during the game
#      or after it; "S", and the note on the row below the screen, once, and the exit's line, once;
#      --volume, and the note before the question is even answered;
#   2. the drawn terminal with no row to spare (80 x 25): "S", and the note in the terminal's status line
#      (tmux's pane title), gone again after the game;
#   3. --screen-reader: "S", and one plain line between the two questions; "N", and none, at exit neither;
#   4. the window (Xvfb), when the build has one: "S", and the note in its title.
# Each game ends by SIGTERM once what it shows has been read, so that what it says at its end is seen too.
# Usage: no_device.sh GAME WAIT_STATUS [window]
set -u
game=$(realpath "$1")
waiter=$(realpath "$2")
with_window=${3:-}
source "$(dirname "$0")/../terminal/tmux_game.sh"
source "$(dirname "$0")/../window/xvfb_display.sh"

no_device=(SDL_AUDIODRIVER=alsa AUDIODEV=problemas-no-such-device)
note="no sound: "
exit_line="the game played without sound"

# Starts the game at 80 x $1 rows (the rest: its own arguments).
start_at() {
  local rows=$1
  shift
  game_args="$*"
  start_game "${no_device[@]}"
  tmux_ resize-window -t game -x 80 -y "$rows"
}
pane() { tmux_ capture-pane -p -t game; }
# Waits up to $2 seconds for the text $1 to have left the screen, a guard against a hang only.
wait_gone() {
  local deadline=$(($(now_ms) + 1000 * $2))
  while (($(now_ms) < deadline)); do
    pane | grep -qF -- "$1" || return 0
    sleep 0.1
  done
  return 1
}
# The plain lines so far, those scrolled away too.
lines() { tmux_ capture-pane -p -S - -t game; }
title() { tmux_ display -p -t game '#{pane_title}'; }
# Ends the game by SIGTERM and waits for it to be gone.
end_game() {
  [[ -s "$work/pid" ]] && kill -TERM "$(cat "$work/pid")"
  wait_for_exit
}
# Lines of $2 holding the text $1.
count() { grep -cF -- "$1" <<<"$2"; }

# --- 1. The drawn terminal, a row to spare.
start_at 27
if wait_for "QUERES SOM?" 60; then
  tmux_ send-keys -t game n
  wait_for "QUERES COR?" 60 || fail "N: no colour question"
  tmux_ send-keys -t game n
  wait_gone "QUERES COR?" 60 || fail "N: the title did not come"
  screen=$(pane)
  [[ "$(count sound "$screen")" == 0 && "$(count audio "$screen")" == 0 ]] || fail "N: the screen speaks of sound: $screen"
  [[ "$(title)" != *sound* ]] || fail "N: the title speaks of sound: $(title)"
  end_game
  [[ -s "$work/stderr" ]] && fail "N: the game said at its end: $(cat "$work/stderr")"
else
  fail "N: no sound question"
fi

start_at 27
if wait_for "QUERES SOM?" 60; then
  [[ "$(count "$note" "$(pane)")" == 0 ]] || fail "S: the note came before the answer"
  tmux_ send-keys -t game s
  wait_for "QUERES COR?" 60 || fail "S: no colour question"
  wait_for "$note" 10 || fail "S: no note on the screen after the answer"
  tmux_ send-keys -t game s
  wait_gone "QUERES COR?" 60 || fail "S: the title did not come"
  screen=$(pane)
  [[ "$(count "$note" "$screen")" == 1 ]] || fail "S: the note is there $(count "$note" "$screen") times"
  # Below the centred screen (rows 2 to 26), on the last row, from the screen's own first column.
  [[ "$(sed -n 27p <<<"$screen")" == "$note"* ]] || fail "S: the note is not on row 27: $screen"
  end_game
  [[ "$(count "$exit_line" "$(cat "$work/stderr")")" == 1 ]] || fail "S: the exit's line: $(cat "$work/stderr")"
else
  fail "S: no sound question"
fi

start_at 27 --volume 50
if wait_for "QUERES SOM?" 60; then
  wait_for "$note" 10 || fail "--volume: no note at the start"
  end_game
  [[ "$(count "$exit_line" "$(cat "$work/stderr")")" == 1 ]] || fail "--volume: the exit's line: $(cat "$work/stderr")"
else
  fail "--volume: no sound question"
fi

# --- 2. The drawn terminal at 80 x 25: the status line, which tmux's description has.
if [[ "$terminal_type" == tmux-256color ]]; then
  start_at 25
  if wait_for "QUERES SOM?" 60; then
    tmux_ send-keys -t game s
    wait_for "QUERES COR?" 60 || fail "S at 80 x 25: no colour question"
    [[ "$(title)" == "$note"* ]] || fail "S at 80 x 25: the pane's title is '$(title)'"
    [[ "$(count "$note" "$(pane)")" == 0 ]] || fail "S at 80 x 25: the note is in the screen"
    end_game
    [[ "$(title)" != *sound* ]] || fail "S at 80 x 25: the title still speaks of sound: $(title)"
  else
    fail "S at 80 x 25: no sound question"
  fi
fi

# --- 3. The plain-line terminal.
for answer in s n; do
  start_at 40 --screen-reader
  if wait_for "QUERES SOM?" 60; then
    tmux_ send-keys -t game "$answer"
    wait_for "QUERES COR?" 60 || fail "reader $answer: no colour question"
    tmux_ send-keys -t game "$answer"
    wait_for "PENSAR E' A NOSSA PROFISSAO" 120 || fail "reader $answer: the title did not come"
    screen=$(lines)
    end_game
    if [[ "$answer" == s ]]; then
      [[ "$(count "problemas: $note" "$screen")" == 1 ]] || fail "reader S: the line is there $(count "$note" "$screen") times"
      grep -A1 -F "QUERES SOM?" <<<"$screen" | grep -qF "$note" || fail "reader S: the line is not the answer's: $screen"
      [[ "$(count "$exit_line" "$(cat "$work/stderr")")" == 1 ]] || fail "reader S: the exit's line: $(cat "$work/stderr")"
    else
      [[ "$(count sound "$screen")" == 0 && "$(count audio "$screen")" == 0 ]] || fail "reader N: the lines speak of sound: $screen"
      [[ -s "$work/stderr" ]] && fail "reader N: the game said at its end: $(cat "$work/stderr")"
    fi
  else
    fail "reader $answer: no sound question"
  fi
done
tmux_ kill-server 2>/dev/null

# --- 4. The window, on a display of the test's own. The answer is typed at once: it waits in the keyboard's
# buffer for the question.
if [[ -n "$with_window" ]]; then
  for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "$tool is needed for this test (apt-get install xvfb xdotool)"; exit 1; }
  done
  start_display
  trap 'kill "$xvfb_pid" 2>/dev/null; cleanup' EXIT
  rm -f "$work/pid" "$work/ending"
  "$waiter" "$work/ending" "$work/pid" env "${no_device[@]}" "$game" --window --scale 1 </dev/null \
    >/dev/null 2>"$work/stderr" &
  game_job=$!
  window=""
  deadline=$((SECONDS + 60))
  while [[ -z "$window" && ! -s "$work/ending" ]] && ((SECONDS < deadline)); do
    [[ -s "$work/pid" ]] && window=$(xdotool search --pid "$(cat "$work/pid")" --name '^problemas' 2>/dev/null | head -1)
    sleep 0.1
  done
  if [[ -n "$window" ]]; then
    [[ "$(xdotool getwindowname "$window")" == problemas ]] || fail "window: the title before the answer is '$(xdotool getwindowname "$window")'"
    xdotool key --window "$window" s
    deadline=$((SECONDS + 60))
    until [[ "$(xdotool getwindowname "$window" 2>/dev/null)" == "problemas - $note"* ]] || ((SECONDS >= deadline)); do sleep 0.1; done
    [[ "$(xdotool getwindowname "$window" 2>/dev/null)" == "problemas - $note"* ]] || fail "window S: the title is '$(xdotool getwindowname "$window" 2>/dev/null)'"
    kill -TERM "$(cat "$work/pid")"
    wait "$game_job"
    [[ "$(count "$exit_line" "$(cat "$work/stderr")")" == 1 ]] || fail "window S: the exit's line: $(cat "$work/stderr")"
  else
    fail "window: no window opened ($(cat "$work/ending" 2>/dev/null); $(cat "$work/stderr"))"
  fi
fi

finish "no audio device: told to the player who wants sound, in each front end, and to no one else"
