#!/usr/bin/env bash
# Plays the built game with --speech in a real window (an Xvfb display of the test's own, keys sent with
# xdotool) against a speech-dispatcher of the test's own (fake_speechd.py on a unix socket, reached through
# SPEECHD_ADDRESS): the texts it is given to speak, in Portuguese, are the headless PC's narration for the
# same keys, each with its priority (a verdict important, a read's rows one block of text). Alt+Shift+J reads
# the board again, cutting what is said, and the game never sees it: the next key's narration is as without
# it. Then speech-dispatcher stops answering (SIGSTOP), is killed, comes back, is killed while connected and
# comes back again: every key still answers at once (key_answer measures how soon the screen changes), the
# loss is told on standard error, speech comes back after each restart with a word that some was lost, and
# Ctrl+C with the server stopped ends the game at once.
# Every wait is on a condition (a text spoken, the screen changed, the game ended) with a long deadline.
# With a LANGUAGE, the game is played in it and only its first words are held: the voice asked for is
# that language's.
# Usage: speech_in_window.sh GAME WAIT_STATUS NARRATE_KEYS KEY_ANSWER [LANGUAGE]
#        (exit 77: a build without the window or speech)
set -u
game=$(realpath "$1")
waiter=$(realpath "$2")
narrate=$(realpath "$3")
key_answer=$(realpath "$4")
language=${5:-}
source "$(dirname "$0")/../solutions.sh"
source "$(dirname "$0")/xvfb_display.sh"
# Cavalos' moves, a key a square: the game is played on through them.
cavalos=$(solution_keys cavalos)
for tool in Xvfb xdotool python3; do
  command -v "$tool" >/dev/null || { echo "$tool is needed for this test"; exit 1; }
done

work=$(mktemp -d)
pids=()
speechd=""
cleanup() {
  [[ -s "$work/pid" ]] && [[ ! -s "$work/ending" ]] && kill "$(cat "$work/pid")" 2>/dev/null
  # A stopped server takes no SIGTERM until it runs again.
  [[ -n "$speechd" ]] && kill -KILL "$speechd" 2>/dev/null
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

spoken="$work/spoken"
# The fake speech-dispatcher started (again) on the same socket, its record going on.
start_speechd() {
  rm -f "$work/ssip"
  python3 "$(dirname "$0")/fake_speechd.py" "$work/ssip" "$spoken" &
  speechd=$!
  local deadline=$((SECONDS + 30))
  while [[ ! -S "$work/ssip" ]] && ((SECONDS < deadline)); do sleep 0.02; done
  [[ -S "$work/ssip" ]] || { echo "the fake speech-dispatcher did not start"; exit 1; }
}
start_speechd

start_display
pids+=("$xvfb_pid")

# SPEECHD_CMD: a server found gone is not started by libspeechd in the test's place (the test restarts it).
"$waiter" "$work/ending" "$work/pid" env SPEECHD_ADDRESS="unix_socket:$work/ssip" SPEECHD_CMD=false SDL_AUDIODRIVER=dummy \
  "$game" --speech --scale 1 ${language:+--language "$language"} </dev/null >"$work/stdout" 2>"$work/stderr" &
pids+=($!)
window=""
deadline=$((SECONDS + 60))
while [[ -z "$window" ]] && ((SECONDS < deadline)); do
  if [[ -s "$work/ending" ]]; then
    if grep -q "no speech" "$work/stderr"; then
      echo "this build has no speech: skipped"
      exit 77
    fi
    break
  fi
  [[ -s "$work/pid" ]] && window=$(xdotool search --pid "$(cat "$work/pid")" --name '^problemas$' 2>/dev/null | head -1)
  sleep 0.1
done
[[ -n "$window" ]] || { echo "FAIL: no window ($(cat "$work/stderr"))"; exit 1; }

# The records spoken so far, and waiting for the text $1 in a record past the first $2.
records() { grep -c '^\.$' "$spoken"; }
record_texts_from() { awk -v from="$1" 'BEGIN { n = 0 } /^\.$/ { n++; next } n >= from { print }' "$spoken"; }
wait_spoken() {
  local deadline=$((SECONDS + 60))
  while ((SECONDS < deadline)); do
    record_texts_from "$2" | grep -qF -- "$1" && return 0
    [[ -s "$work/ending" ]] && break
    sleep 0.1
  done
  fail "'$1' was not spoken (last: $(tail -4 "$spoken" | tr '\n' '|'))"
  return 1
}
# Presses key $1 (xdotool's name), the records spoken so far counted first in $before.
press() {
  before=$(records)
  xdotool key --window "$window" "$1"
}

if [[ -n "$language" ]]; then
  deadline=$((SECONDS + 60))
  while ! grep -q '^\.$' "$spoken" 2>/dev/null && [[ ! -s "$work/ending" ]] && ((SECONDS < deadline)); do sleep 0.1; done
  first=$(head -1 "$spoken" 2>/dev/null)
  [[ "$first" == "text $language" ]] ||
    { echo "FAIL: the opening was spoken as '$first', not as text in '$language' ($(cat "$work/stderr"))"; exit 1; }
  echo "the window's speech: told '$language' ($(sed -n 2p "$spoken"))"
  exit 0
fi

wait_spoken "QUERES SOM?" 0
press n
wait_spoken "QUERES COR?" "$before"
press n
# The title is announced as it starts, and told once as it waits for a key at its end.
wait_spoken "título a tocar" "$before"
wait_spoken "PENSAR E' A NOSSA PROFISSAO" "$before"
press space
wait_spoken "QUE QUERES?" "$before"
press 3
wait_spoken "PRIME UMA TECLA" "$before"
press space
wait_spoken "MOVER DE" "$before"
press "${cavalos:0:1}"
wait_spoken "DE ${cavalos:0:1} PARA" "$before"
# The board read again: what is being said is cut, the board's squares said, and the game sees nothing.
press alt+shift+j
wait_spoken "casa 1, " "$before"
reread=$(record_texts_from "$before")
[[ "$(echo "$reread" | head -1)" == "cancel" ]] || fail "the re-reading did not cut what was said: $reread"
# What the headless PC tells for the same keys (the re-reading aside), record for record.
"$narrate" "nn 3 ${cavalos:0:2}" | awk '/^[!-] / { print ($1 == "!" ? "important" : "text") " pt"; print substr($0, 3); next } { print }' \
  >"$work/expected"
expected_records=$(grep -c '^\.$' "$work/expected")
press "${cavalos:1:1}"
wait_spoken "para casa ${cavalos:1:1}" "$before"
# The move's read told whole: as many records as the headless PC's, and the re-reading's two.
deadline=$((SECONDS + 60))
while (($(records) < expected_records + 2)) && ((SECONDS < deadline)); do sleep 0.1; done
# What was spoken while speech-dispatcher answered, held against the headless narration below.
cp "$spoken" "$work/answered"

# The screen's answer to key $1 (xdotool's name), with its time in ms appended to the list $2.
answer() {
  local verdict
  verdict=$("$key_answer" "$window" "$1" 60)
  [[ "$verdict" == changed* ]] || fail "key $1 got no answer on the screen ($verdict)"
  printf -v "$2" '%s %s' "${!2}" "${verdict##* }"
}
# Waits for the line $1 on the game's standard error.
wait_told() {
  local deadline=$((SECONDS + 60))
  while ((SECONDS < deadline)); do
    grep -qF -- "$1" "$work/stderr" && return 0
    [[ -s "$work/ending" ]] && break
    sleep 0.05
  done
  fail "the game did not say '$1' (it said: $(tr '\n' '|' <"$work/stderr"))"
}
now_ms() { echo $(($(date +%s%N) / 1000000)); }
# Waits for the word that speech was lost, spoken past the first $1 records, and the reading $3 after it;
# the ms it took from $2 appended to the list back_after.
wait_back() {
  wait_spoken "A fala esteve interrompida." "$1" || return
  back_after="$back_after $(($(now_ms) - $2))"
  wait_spoken "$3" "$1"
}
# The rest of Cavalos' moves in turn: each key changes the screen whatever speech does.
stopped_ms="" killed_ms="" back_ms="" back_after=""
kill -STOP "$speechd"
answer "${cavalos:2:1}" stopped_ms
answer "${cavalos:3:1}" stopped_ms
answer "${cavalos:4:1}" stopped_ms
wait_told "problemas: speech lost: speech-dispatcher did not answer within 2 s"
# Killed while stopped, and started again: the next thing to say brings speech back.
kill -KILL "$speechd"
wait "$speechd" 2>/dev/null
start_speechd
before=$(records)
sent=$(now_ms)
answer "${cavalos:5:1}" back_ms
wait_back "$before" "$sent" "MOVER DE"
wait_told "problemas: speech is back"
# Killed while it answered: the connection found closed, one reconnect that fails, speech lost.
kill -KILL "$speechd"
wait "$speechd" 2>/dev/null
answer "${cavalos:6:1}" killed_ms
wait_told "problemas: speech lost: speech-dispatcher closed the connection"
answer "${cavalos:7:1}" killed_ms
start_speechd
before=$(records)
sent=$(now_ms)
answer "${cavalos:8:1}" back_ms
wait_back "$before" "$sent" "DE ${cavalos:8:1} PARA"
# Stopped again, with a key's speech waiting on it: Ctrl+C ends the game at once all the same.
kill -STOP "$speechd"
answer "${cavalos:9:1}" stopped_ms
sent=$(now_ms)
gone=$("$key_answer" "$window" ctrl+c 60)
deadline=$((SECONDS + 60))
while [[ ! -s "$work/ending" ]] && ((SECONDS < deadline)); do sleep 0.005; done
ended_ms=$(($(now_ms) - sent))
[[ "$(cat "$work/ending" 2>/dev/null)" == "signal 2" ]] ||
  fail "Ctrl+C with speech-dispatcher stopped ended the game as '$(cat "$work/ending" 2>/dev/null)'"
echo "key answers (ms) with speech-dispatcher stopped:${stopped_ms}; killed:${killed_ms}; restarted:${back_ms}"
echo "speech back after a restart (ms from the key to its first record):${back_after:- never}"
echo "Ctrl+C with speech-dispatcher stopped: window ${gone}, game ended within ${ended_ms} ms"

# The re-reading's cancel and board are the two records left out.
awk '/^cancel$/ { skip = 2 } skip > 0 { if ($0 == ".") skip--; next } { print }' "$work/answered" >"$work/delivered"
diff "$work/expected" "$work/delivered" >"$work/diff" ||
  fail "the speech differs from the headless narration:
$(head -40 "$work/diff")"
echo "spoken: $(records) records, $(wc -c <"$spoken") bytes; $expected_records from the headless PC"
[[ -n "${KEEP_SPOKEN:-}" ]] && cp "$spoken" "$KEEP_SPOKEN"
grep -c '^important ' "$spoken" | sed 's/^/verdicts: /'
if ((failures > 0)); then
  echo "$failures check(s) failed"
  exit 1
fi
echo "the window's speech: the headless narration, in Portuguese, with the re-reading apart"
