#!/usr/bin/env bash
# Plays the built game in a real window on an Xvfb display of the test's own, keys sent with xdotool and
# the window's pixels taken from the X server with ImageMagick's import:
#   1. --window --scale 1 --square-pixels: the opening questions answered, the title waited through, and
#      the menu's pixels equal to the renderer's picture of the menu as the headless PC draws it (the
#      cursor's cell aside); "6" shows entry 6's page, pixel for pixel too; "0" exits 0, its click heard
#      whole at the end of what the speaker rendered.
#   0. no display to reach (DISPLAY unset, or naming a display nobody serves): exit 2 and the reason, before
#      any question, instead of a game played in SDL's invisible window.
#   2. the window manager's close request (WM_DELETE_WINDOW) while the opening page sounds, at the first
#      question and at the menu: each time the first request ends the game, exit 0, the speaker silent.
#   3. Ctrl+C in the window: the game ends by SIGINT, as in the terminal.
#   4. the display's connection killed: the game ends by SIGHUP, the speaker silent.
#   5. a storm of resizes, hidings and showings while the answers are typed: no crash, no key lost, and
#      back at 720 x 400 the menu is the headless PC's, pixel for pixel.
#   6. Rainhas: Alt+D places a queen, as Space does. Then, with no window manager on this display, Alt+Enter
#      makes the window cover the display with the whole picture, scaled, and Alt+Enter again gives back
#      the window of 720 x 400 with the picture pixel for pixel.
#   7. clicks: in a window wider than the picture (black bars left and right), a click on the bar does
#      nothing, a click on the menu's line opens Cavalos, clicks pass its page and solve it on its cells;
#      each step's picture is the headless PC's after the same keys typed.
#   8. --language en: the opening asks in English, N answers the sound's question and Y the colour's (no
#      answer in Portuguese), the title and the menu are English, and Cavalos is solved from its page to
#      its banner, move by move; every picture on the way the headless PC's as it plays in English; back at
#      the menu, Cavalos gone from it, "0" exits 0.
# How the game ended is told by the process that waits for it (wait_status), not by a shell's $?.
# Every wait is on a condition, its deadline only a guard against a hang; a key or a click is made again
# only while the picture it was made on still stands. Exit 77 (skipped) in a build without the window.
set -u
game=$(realpath "$1")
waiter=$(realpath "$2")
helper=${3:-}
last_sound=${4:+$(realpath "$4")}  # the audio_last_sound tool, in a build with sound
source "$(dirname "$0")/../solutions.sh"
source "$(dirname "$0")/xvfb_display.sh"
if [[ -z "$helper" ]]; then
  echo "this build has no window: skipped"
  exit 77
fi
for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "$tool is needed for this test (apt-get install xvfb xdotool imagemagick)"; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=""
game_pid=""
# The game of the run, if it is still there: ended, so that the next run meets no stray window.
stop_game() {
  [[ -s "$work/pid" ]] && [[ ! -s "$work/ending" ]] && kill "$(cat "$work/pid")" 2>/dev/null
  [[ -n "$game_pid" ]] && wait "$game_pid" 2>/dev/null
  game_pid=""
}
cleanup() {
  stop_game
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# What the game is showing on, for a window that never appeared: SDL's invisible drivers are refused with
# the reason on standard error; otherwise whether the game holds a connection to our display at all.
video_driver() {
  if grep -qF "no display reachable" "$work/stderr"; then
    echo "SDL's invisible driver (offscreen or dummy), refused"
  elif [[ ! -s "$work/pid" ]] || ! command -v ss >/dev/null; then
    echo "not known"
  else
    # The game's end of a connection names only its peer; the server's end bears the display's name.
    local peer
    for peer in $(ss -xpH 2>/dev/null | grep -F "pid=$(cat "$work/pid")," | awk '{print $8}'); do
      if ss -xH | awk -v peer="$peer" -v name="X11-unix/X${DISPLAY#:}" '$6 == peer && $5 ~ name "$"' | grep -q .; then
        echo "x11, connected to $DISPLAY"
        return
      fi
    done
    echo "no connection to $DISPLAY"
  fi
}

# Starts the game in the window, its speaker on the disk driver; sets $game_pid and $window (the game's
# own window, found by its process id).
start_game() {
  stop_game
  rm -f "$work/ending" "$work/pid" "$work/audio.raw"
  "$waiter" "$work/ending" "$work/pid" env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw" "$game" "$@" \
    </dev/null >"$work/stdout" 2>"$work/stderr" &
  game_pid=$!
  window=""
  local deadline=$((SECONDS + 60))
  while ((SECONDS < deadline)); do
    [[ -s "$work/pid" ]] && window=$(xdotool search --pid "$(cat "$work/pid")" --name '^problemas$' 2>/dev/null | head -1)
    [[ -n "$window" ]] && return 0
    [[ -s "$work/ending" ]] && break
    sleep 0.1
  done
  fail "no window opened for 'problemas $*' ($(if [[ -s "$work/ending" ]]; then echo "the game ended: $(cat "$work/ending")"; else echo "the game still runs"; fi); video: $(video_driver); stderr: $(cat "$work/stderr"))"
  return 1
}

# Waits up to 60 s for the game to end and checks how: "exit N" or "signal N". With a third argument, a
# moment from now_ms, tells how long after it the game ended.
expect_ending() {
  local deadline=$(($(now_ms) + 60000))
  while [[ ! -s "$work/ending" ]] && (($(now_ms) < deadline)); do sleep 0.01; done
  if [[ ! -s "$work/ending" ]]; then
    fail "$1: the game did not end"
    stop_game
    return 1
  fi
  [[ -n "${3:-}" ]] && echo "$1: $(cat "$work/ending") in $(($(now_ms) - $3)) ms"
  stop_game
  [[ "$(cat "$work/ending")" == "$2" ]] || fail "$1: ended by '$(cat "$work/ending")', not '$2'"
}

# The speaker's last 10 ms were silence (the disk driver's file of 32-bit float samples at 48 kHz).
expect_silent_end() {
  local tail_bytes=$((480 * 4))
  if [[ ! -s "$work/audio.raw" ]]; then
    fail "$1: the speaker wrote nothing"
  elif [[ -n "$(tail -c "$tail_bytes" "$work/audio.raw" | tr -d '\0')" ]]; then
    fail "$1: the speaker was still sounding at the end"
  fi
}

# A click at the window's point ($1, $2).
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
# A key in the window.
key() { xdotool key --window "$window" "$@"; }

# Sub-second time for the waits below: bash's $SECONDS counts whole seconds from its own start, so that
# SECONDS + 3 is really somewhere from 2 to 3 s.
now_ms() { local now=${EPOCHREALTIME/[.,]/}; echo $((now / 1000)); }

# Failure pictures go to a folder of this run's own, kept after the run and named in the log.
keep_shot() {
  [[ -s "$work/shot.ppm" ]] || return 0
  [[ -n "${shots:-}" ]] || shots=$(mktemp -d "${TMPDIR:-/tmp}/problemas-window-test.XXXXXX")
  cp "$work/shot.ppm" "$shots/$1.ppm" && echo "the window's last picture for $1: $shots/$1.ppm"
}

# Takes the window's picture ($work/shot.ppm) and compares it with the reference $1 (a headless PC's
# picture with its cursor cell $2 $3, which is left out); sets $verdict. Pictures are compared pixel for
# pixel while $scaled is empty, else scaled into the window ($scaled is the helper's SQUARE argument).
# The headless PC plays in Portuguese while $language is empty, else in that language (--language's).
scaled=""
language=""
shows() {
  import -window "$window" -depth 8 "ppm:$work/shot.ppm" 2>/dev/null || { verdict="no picture taken"; return 1; }
  if [[ -z "$scaled" ]]; then
    verdict=$("$helper" compare "$work/shot.ppm" "$1" "$2" "$3")
  else
    verdict=$("$helper" compare-scaled "$work/shot.ppm" "$1" "$2" "$3" "$scaled")
  fi
}

# Waits for the window's pixels to equal the renderer's picture after the keys $2 (label $1), up to $3 s,
# a guard against a hang only. With more arguments, $4 is the keys of the picture the window shows before
# and the rest a command (a key, a click) that leads from it: the command is run once that picture shows,
# and again every 1.5 s while it still shows it and nothing else (a key or a click while the game is busy,
# sounding a move or drawing the title, is not taken). Once anything else shows, the game took it and is
# on its way: no command again, only the wait.
expect_picture() {
  local label=$1 keys=$2 timeout=$3 before_keys=${4:-}
  shift 4 2>/dev/null || shift $#
  local cursor before_cursor="" deadline=$(($(now_ms) + 1000 * timeout)) sent=0 last_sent=0 taken=0
  cursor=$("$helper" picture "$keys" "$work/expected.ppm" ${language:+"$language"}) ||
    { fail "$label: no picture from the headless PC"; return 1; }
  if (($# > 0)); then
    before_cursor=$("$helper" picture "$before_keys" "$work/before.ppm" ${language:+"$language"}) ||
      { fail "$label: no picture from the headless PC"; return 1; }
  else
    taken=1
  fi
  verdict=""
  while (($(now_ms) < deadline)); do
    # shellcheck disable=SC2086
    shows "$work/expected.ppm" $cursor && return 0
    if ((!taken)); then
      local saw=$verdict
      # shellcheck disable=SC2086
      if shows "$work/before.ppm" $before_cursor; then
        if ((sent == 0 || $(now_ms) - last_sent >= 1500)); then
          "$@"
          sent=$((sent + 1))
          last_sent=$(now_ms)
        fi
      elif ((sent > 0)); then
        taken=1
      fi
      verdict=$saw
    fi
    sleep 0.1
  done
  fail "$label: the window never showed the headless PC's picture ($verdict; $sent time(s): $*)"
  keep_shot "$label"
  return 1
}

# Waits up to $3 s for the window to cover the display and show the renderer's picture after the keys $2,
# scaled into the display's size with square pixels (label $1).
expect_scaled_picture() {
  local label=$1 keys=$2 timeout=$3
  local cursor
  cursor=$("$helper" picture "$keys" "$work/expected.ppm") || { fail "$label: no picture from the headless PC"; return 1; }
  local deadline=$((SECONDS + timeout)) verdict="" geometry=""
  while ((SECONDS < deadline)); do
    geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
    if [[ "$geometry" == "$display_size" ]] && import -window "$window" -depth 8 "ppm:$work/shot.ppm" 2>/dev/null; then
      # shellcheck disable=SC2086
      verdict=$("$helper" compare-scaled "$work/shot.ppm" "$work/expected.ppm" $cursor 1) && return 0
    fi
    sleep 0.3
  done
  fail "$label: the window ($geometry) never showed the whole picture over the display ($verdict)"
  keep_shot "$label"
  return 1
}

# --- The command line.
"$game" --help | grep -qF -- "--square-pixels" || fail "--help does not list --square-pixels"
"$game" --version | grep -qF "CC BY-SA 4.0" || fail "--version does not credit the font"
"$game" --scale 0 </dev/null >/dev/null 2>&1
[[ $? == 2 ]] || fail "--scale 0 is not a usage error"

# --- Run 0: no display to reach. A display number that nobody serves: no socket of that name.
unserved=60000
while [[ -e /tmp/.X11-unix/X$unserved ]]; do unserved=$((unserved + 1)); done
no_display() {
  local label=$1 expected=$2 started
  shift 2
  rm -f "$work/ending" "$work/pid"
  started=$(now_ms)
  "$waiter" "$work/ending" "$work/pid" env -u WAYLAND_DISPLAY "$@" SDL_AUDIODRIVER=disk \
    SDL_DISKAUDIOFILE="$work/audio.raw" "$game" --window </dev/null >"$work/stdout" 2>"$work/stderr" &
  game_pid=$!
  expect_ending "$label" "exit 2" "$started" &&
    { [[ "$(cat "$work/stderr")" == "problemas: cannot open a window: no display reachable ($expected)" ]] ||
      fail "$label: said '$(cat "$work/stderr")', not the display unreachable"; }
}
no_display "DISPLAY unset" "DISPLAY unset" -u DISPLAY
no_display "DISPLAY=:$unserved, served by nobody" "DISPLAY=:$unserved" DISPLAY=":$unserved"

start_display

# --- Run 1: the menu and entry 6, pixel for pixel.
if start_game --window --scale 1 --square-pixels; then
  geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
  [[ "$geometry" == 720x400 ]] || fail "the window is $geometry, not 720x400"
  # The answers go in at once: two keys fit in the PC's 15, so each waits in order for its question.
  xdotool key --window "$window" s s
  # The title reads no key before its finished picture; a Space passes that.
  if expect_picture menu "ss " 180 "ss" key space; then
    xdotool key --window "$window" 6
    expect_picture entry6 "ss 6" 60
    xdotool key --window "$window" x
    expect_picture menu-again "ss 6x" 60
    xdotool key --window "$window" 0
    expect_ending "entry 0" "exit 0"
    if [[ -n "$last_sound" ]]; then
      verdict=$("$last_sound" "$work/audio.raw" 10 400) || fail "entry 0: not the whole click at the end ($verdict)"
      echo "entry 0: $verdict"
    fi
  fi
fi

# --- Run 2: the window manager's close request, at three moments; the first request ends the game.
close_request() {
  local started
  started=$(now_ms)
  "$helper" close "$window"
  expect_ending "close request $1" "exit 0" "$started" && expect_silent_end "close request $1"
}
if start_game --window; then
  sleep 1.5
  close_request "while the opening page clicks its words"
fi
if start_game --window --scale 1 --square-pixels && expect_picture first-question "" 60; then
  close_request "at the first question"
fi
if start_game --window --scale 1 --square-pixels; then
  xdotool key --window "$window" s s
  expect_picture menu-before-close "ss " 180 "ss" key space && close_request "at the menu"
fi

# --- Run 3: Ctrl+C in the window.
if start_game --window; then
  sleep 0.5
  xdotool key --window "$window" ctrl+c
  expect_ending "Ctrl+C" "signal $(kill -l INT)"
fi

# --- Run 4: the display's connection is killed under the game.
if start_game --window; then
  sleep 1.5
  xdotool windowkill "$window"
  expect_ending "lost display" "signal $(kill -l HUP)"
  expect_silent_end "lost display"
fi

# --- Run 5: resizes, hidings and showings while the answers are typed.
if start_game --window --scale 1 --square-pixels; then
  for step in $(seq 1 40); do
    xdotool windowsize "$window" $((300 + step * 23)) $((200 + step * 17))
    ((step % 8 == 0)) && { xdotool windowunmap "$window"; xdotool windowmap "$window"; }
    ((step == 10)) && xdotool key --window "$window" s
    ((step == 20)) && xdotool key --window "$window" n
  done
  xdotool windowsize "$window" 720 400
  if expect_picture menu-after-storm "sn " 180 "sn" key space; then
    xdotool key --window "$window" 0
    expect_ending "after the storm, entry 0" "exit 0"
  fi
fi

# --- Run 6: Alt+D in Rainhas; full screen and back with no window manager.
display_size=1280x1024
if start_game --window --scale 1 --square-pixels; then
  xdotool key --window "$window" s s
  if expect_picture menu-before-rainhas "ss " 180 "ss" key space; then
    xdotool key --window "$window" 4 Return alt+d
    if expect_picture queen-by-alt-d $'ss 4\r ' 60; then
      xdotool key --window "$window" alt+Return
      expect_scaled_picture full-screen $'ss 4\r ' 60
      xdotool key --window "$window" alt+Return
      expect_picture full-screen-and-back $'ss 4\r ' 60
      geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
      [[ "$geometry" == 720x400 ]] || fail "back from full screen, the window is $geometry, not 720x400"
    fi
  fi
  kill "$(cat "$work/pid")"
  expect_ending "after full screen" "signal $(kill -l TERM)"
fi

# --- Run 7: clicks, each made on the picture before it and again only while that picture stands (see
# expect_picture). 1000 x 540: the 4:3 picture is 720 x 540 with bars of 140 on either side, its
# cells 9 x 21.6 pixels; cell_x and cell_y give a cell's middle (0-based row and column).
cell_x() { echo $((140 + 9 * $1 + 4)); }
cell_y() { echo $(((216 * $1 + 108) / 10)); }
if start_game --window --scale 1; then
  xdotool windowsize "$window" 1000 540
  xdotool key --window "$window" s s
  scaled=0
  if expect_picture menu-by-click "ss " 180 "ss" click "$(cell_x 40)" "$(cell_y 12)"; then
    # On the bar beside the menu's line of entry 6: nothing (entry 6's page would not lead to Cavalos).
    xdotool mousemove --window "$window" 60 "$(cell_y 21)" click 1
    sleep 1
    expect_picture cavalos-page "ss 3" 60 "ss " click "$(cell_x 5)" "$(cell_y 18)" &&
      expect_picture cavalos-board "ss 3 " 60 "ss 3" click "$(cell_x 40)" "$(cell_y 12)" && {
      solution=$(solution_keys cavalos)
      for ((i = 0; i < ${#solution}; ++i)); do
        cell=${solution:i:1}
        # Cell k's inside, as the board is drawn: the keypad's order, 7 8 9 at the top.
        row=$((12 - 4 * ((cell - 1) / 3) + 1))
        column=$((8 * ((cell - 1) % 3) + 7))
        expect_picture "cavalos-click-$i" "ss 3 ${solution:0:i+1}" 60 "ss 3 ${solution:0:i}" \
          click "$(cell_x "$column")" "$(cell_y "$row")" || break
      done
      ((i == ${#solution})) && echo "clicks: Cavalos solved by ${#solution} clicks on its cells"
    }
  fi
  scaled=""
  kill "$(cat "$work/pid")"
  expect_ending "after the clicks" "signal $(kill -l TERM)"
fi

# --- Run 8: the whole way to Cavalos solved, in English. Each key is typed on the picture before it (see
# expect_picture): the move's two keys at once, its prompt the picture between them.
if start_game --window --language en --scale 1 --square-pixels; then
  language=en
  if expect_picture english-sound-question "" 60 &&
    expect_picture english-colour-question "n" 60 "" key n &&
    expect_picture english-title "ny" 180 "n" key y &&
    expect_picture english-menu "ny " 60 "ny" key space &&
    expect_picture english-cavalos-page "ny 3" 60 "ny " key 3 &&
    expect_picture english-cavalos-board "ny 3 " 60 "ny 3" key space; then
    solution=$(solution_keys cavalos)
    for ((i = 0; i < ${#solution}; i += 2)); do
      expect_picture "english-cavalos-move-$((i / 2 + 1))" "ny 3 ${solution:0:i+2}" 60 "ny 3 ${solution:0:i}" \
        key "${solution:i:1}" "${solution:i+1:1}" || break
    done
    if ((i == ${#solution})) && expect_picture english-menu-after-cavalos "ny 3 $solution " 60 "ny 3 $solution" key space; then
      echo "in English: Cavalos solved by $((${#solution} / 2)) moves, its banner and the menu after it the headless PC's"
      key 0
      expect_ending "in English, entry 0" "exit 0"
    fi
  fi
  language=""
fi

stop_game
if ((failures > 0)); then
  echo "$failures check(s) failed"
  exit 1
fi
echo "window checks passed"
