# shellcheck shell=bash
# Sourced by the tests that play the built game in a real terminal: a tmux server of the test's own, the
# game started at 80 x 25 with a UTF-8 locale inside a wrapper that records the terminal's settings before
# and after, the exit code, how the process ended as its parent saw it, and the game's process id, and the
# checks that the terminal came back as it was.
# Expects $game (the binary) and $waiter (wait_status) and sets $work (a scratch folder, removed at exit).

command -v tmux >/dev/null || { echo "tmux is needed for this test (apt-get install tmux)"; exit 1; }

work=$(mktemp -d)
game_run=0
# A server of its own for each run: a server still shutting down never meets the next one.
tmux_() { tmux -L "problemas-test-$$-$game_run" -f /dev/null "$@"; }
cleanup() { tmux_ kill-server 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
padded() { printf '%-80s' "$1"; }

terminal_type=tmux-256color
infocmp "$terminal_type" >/dev/null 2>&1 || terminal_type=screen

# The game's own arguments for the next start_game (--no-mouse, say).
game_args=""

# Starts the game in a fresh server; the arguments are environment assignments for the game alone. The
# wrapper outlives the game, so that the pane can still be read; it ignores Ctrl+C, the game does not. The
# waiter writes "exit N" or "signal N" to $work/ending.
start_game() {
  local environment=""
  (($# > 0)) && environment=$(printf '%q ' "$@")
  # shellcheck disable=SC2154  # $waiter and $game are the sourcing test's
  cat >"$work/run.sh" <<SCRIPT
trap '' INT
stty -g >"$work/stty.before"
echo "BEFORE THE GAME"
date +%s.%N >"$work/started"
"$waiter" "$work/ending" "$work/pid" env $environment "$game" $game_args 2>"$work/stderr"
echo \$? >"$work/rc"
stty -g >"$work/stty.after"
echo "AFTER THE GAME"
sleep 600
SCRIPT
  rm -f "$work/rc" "$work/pid" "$work/ending" "$work/stty.after"
  tmux_ kill-server 2>/dev/null
  game_run=$((game_run + 1))
  tmux_ new-session -d -s game -x 80 -y 25 \
    "env LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=$terminal_type bash $work/run.sh"
}

# Milliseconds for the waits: bash's $SECONDS counts whole seconds from its own start, so that
# SECONDS + 2 is really somewhere from 1 to 2 s.
now_ms() { local now=${EPOCHREALTIME/[.,]/}; echo $((now / 1000)); }

# Waits for the text $1 somewhere on the screen, up to $2 seconds: a guard against a hang only.
wait_for() {
  local deadline=$(($(now_ms) + 1000 * $2))
  while (($(now_ms) < deadline)); do
    tmux_ capture-pane -p -t game | grep -qF -- "$1" && return 0
    sleep 0.2
  done
  return 1
}

# Runs the command ($3 on) on the screen as it stands (two captures alike) and waits for the condition
# $1 (shell code over $screen, the pane's text), up to $2 seconds, a guard against a hang only. The
# command is run again every 1.5 s while the screen is still exactly the one it was run on (a key or a
# click while the game is busy, sounding a move, is not taken), and never once anything else shows: the
# game took it and is on its way.
screen=""
act_until() {
  local condition=$1 guard=$2
  shift 2
  local before="" deadline=$(($(now_ms) + 1000 * guard)) sent=0 last_sent=0 taken=0
  while (($(now_ms) < deadline)); do
    screen=$(tmux_ capture-pane -p -t game)
    eval "$condition" && return 0
    if ((sent == 0)); then
      if [[ "$screen" == "$before" ]]; then
        "$@"
        sent=1
        last_sent=$(now_ms)
      fi
      before=$screen
    elif ((!taken)) && [[ "$screen" != "$before" ]]; then
      taken=1
    elif ((!taken && $(now_ms) - last_sent >= 1500)); then
      "$@"
      sent=$((sent + 1))
      last_sent=$(now_ms)
    fi
    sleep 0.1
  done
  return 1
}

# Waits for the game to have ended and the wrapper to have recorded the settings after it.
wait_for_exit() {
  local deadline=$(($(now_ms) + 60000))
  while (($(now_ms) < deadline)); do
    [[ -s "$work/rc" ]] && [[ -s "$work/stty.after" ]] && return 0
    sleep 0.1
  done
  fail "the game did not end"
  return 1
}

# How the game ended, as the process that waited for it saw it: "exit N" or "signal N".
ending() { cat "$work/ending" 2>/dev/null; }

# Whether the pane reports the mouse at all, and in the SGR form: "1 1" while the game has it, "0 0" when
# the terminal keeps it.
mouse_modes() { tmux_ display -p -t game '#{mouse_any_flag} #{mouse_sgr_flag}'; }

# A left click at the pane's 0-based row $1 and column $2, as a terminal reports it in the SGR form.
click_at() {
  local report bytes
  report=$(printf '\033[<0;%d;%dM\033[<0;%d;%dm' $(($2 + 1)) $(($1 + 1)) $(($2 + 1)) $(($1 + 1)))
  read -r -d '' -a bytes < <(printf '%s' "$report" | od -An -tx1) || true
  tmux_ send-keys -t game -H "${bytes[@]}"
}

# The same settings as before the game, the main screen back with the shell's line after the game, the
# cursor visible, the mouse the terminal's; and the shell's text from before the game still there, unless
# the game wrote plain lines ($2 "--lines"), which scroll it away.
check_restored() {
  cmp -s "$work/stty.before" "$work/stty.after" || fail "$1: terminal settings changed"
  [[ "$(tmux_ display -p -t game '#{alternate_on}')" == 0 ]] || fail "$1: still on the alternate screen"
  [[ "$(tmux_ display -p -t game '#{cursor_flag}')" == 1 ]] || fail "$1: cursor hidden"
  [[ "$(mouse_modes)" == "0 0" ]] || fail "$1: the terminal still reports the mouse ($(mouse_modes))"
  wait_for "AFTER THE GAME" 60 || fail "$1: the shell's screen did not come back"
  [[ ${2-} == --lines ]] || tmux_ capture-pane -p -t game | grep -qF "BEFORE THE GAME" ||
    fail "$1: the main screen was lost"
}

# A fresh server whose pane is an interactive shell with job control, as a player's terminal has it (the
# wrapper of start_game has none: Ctrl+Z stops nothing there).
start_shell() {
  tmux_ kill-server 2>/dev/null
  game_run=$((game_run + 1))
  tmux_ new-session -d -s game -x 80 -y 25 \
    "env LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=$terminal_type PS1='shell> ' bash --norc --noprofile -i"
}

# The game (the program $2, its arguments after it) started from the shell with Ctrl+Z and SIGQUIT
# ignored, as a script's job or a shell that keeps Ctrl+Z for itself has them: neither stops nor ends it,
# and it answers the next key. Then Ctrl+C ends it. $1 names the check.
check_ignored_signals_kept() {
  local label=$1 pid
  shift
  cat >"$work/ignoring.sh" <<SCRIPT
echo \$\$ >"$work/pid"
exec env --ignore-signal=TSTP --ignore-signal=QUIT SDL_AUDIODRIVER=dummy $(printf '%q ' "$@")
SCRIPT
  rm -f "$work/pid"
  start_shell
  tmux_ send-keys -t game "bash $(printf '%q' "$work/ignoring.sh")" Enter
  wait_for "QUERES SOM?" 60 || { fail "$label: no sound question"; return 1; }
  pid=$(cat "$work/pid")
  kill -QUIT "$pid"
  tmux_ send-keys -t game C-z
  # Both signals come before the key: a game that took either gives the key no answer.
  tmux_ send-keys -t game s
  if ! wait_for "QUERES COR?" 60; then
    if ! kill -0 "$pid" 2>/dev/null; then
      fail "$label: SIGQUIT ended the game though it was ignored"
    elif [[ "$(cut -d' ' -f3 "/proc/$pid/stat")" == T ]]; then
      fail "$label: Ctrl+Z stopped the game though it was ignored"
    else
      fail "$label: the game did not answer after SIGQUIT and Ctrl+Z"
    fi
    return 1
  fi
  tmux_ send-keys -t game C-c
  local deadline=$(($(now_ms) + 60000))
  while kill -0 "$pid" 2>/dev/null && (($(now_ms) < deadline)); do sleep 0.1; done
  ! kill -0 "$pid" 2>/dev/null || fail "$label: Ctrl+C did not end the game"
}

# Ends the test with the count of failed checks, or the line that says it passed.
finish() {
  if ((failures > 0)); then
    echo "$failures check(s) failed"
    exit 1
  fi
  echo "$1"
}
