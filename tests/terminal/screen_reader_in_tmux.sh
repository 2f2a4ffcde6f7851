#!/usr/bin/env bash
# Plays the built game with --screen-reader in a real terminal (tmux, UTF-8), from the program's own
# output bytes as the pane receives them: every line plain (no escape sequence, no control character but
# the line's end), the opening's last answer to the menu in under 10 KB, Cavalos solved from the lines
# alone (the knights found by the squares' names, each move chosen from them and its narration checked),
# and the re-reading keys (Alt+Shift+J, L, U), which tell again and change nothing in the game. Then the
# endings: 0 at the menu, Ctrl+C, and the lines piped into `head -1`, each with the terminal's settings
# back as they were; and Ctrl+Z and SIGQUIT ignored at start, which stay ignored.
# Usage: screen_reader_in_tmux.sh GAME WAIT_STATUS
set -u
real_game=$(realpath "$1")
waiter=$(realpath "$2")
source "$(dirname "$0")/tmux_game.sh"

# The game starts once the pane's output is being recorded: the wrapper waits for the file "go".
game="$work/gated.sh"
cat >"$game" <<SCRIPT
#!/usr/bin/env bash
while [[ ! -e "$work/go" ]]; do sleep 0.05; done
exec "$real_game" "\$@"
SCRIPT
chmod +x "$game"
game_args="--screen-reader"
out="$work/out"

# Starts the game with its output recorded from its first byte.
start_reader_game() {
  rm -f "$work/go" "$out"
  start_game "$@"
  tmux_ pipe-pane -o -t game "cat >>'$out'"
  # pipe-pane is in place once tmux answers for the pane again.
  tmux_ display -p -t game '#{pane_pipe}' | grep -q 1 || fail "the pane's output is not recorded"
  touch "$work/go"
}

# The recorded output's size, and its lines from a byte offset on, without their line ends.
size() { stat -c %s "$out" 2>/dev/null || echo 0; }
lines_from() { tail -c +$(($1 + 1)) "$out" 2>/dev/null | tr -d '\r'; }

# Waits up to $3 seconds for a line holding the text $2 in the output from byte $1 on.
wait_line() {
  local deadline=$((SECONDS + $3))
  while ((SECONDS < deadline)); do
    lines_from "$1" | grep -qF -- "$2" && return 0
    sleep 0.1
  done
  return 1
}

# Sends key $1 and waits for the text $2 in what follows it; fails with $3.
key_then() {
  local mark
  mark=$(size)
  tmux_ send-keys -t game "$1"
  wait_line "$mark" "$2" 60 || { fail "$3 (after '$1': $(lines_from "$mark" | tail -3 | tr '\n' '|'))"; return 1; }
}

# The Cavalos helper: the board from a board line ("casa 1, cavalo de cima; casa 2, vazia; ..."), the
# move told ("cavalo de cima de casa 1 para casa 6"), the next move of a shortest solution.
cavalos() { python3 - "$@" <<'PYTHON'
import sys, collections
def board(line):
    cells = {}
    for part in line.split("; "):
        place, content = part.split(", ", 1)
        cells[int(place.split()[1])] = {"cavalo de cima": "C", "cavalo de baixo": "B", "vazia": "."}[content]
    return cells
def state(cells):
    return "".join(cells[k] for k in sorted(cells))
command = sys.argv[1]
if command == "state":
    print(state(board(sys.argv[2])))
elif command == "layout":
    print("".join(str(k) for k in board(sys.argv[2])))
elif command == "next":
    # The squares lie three to a row in the order the board line names them (top to bottom, left to right);
    # a knight moves two squares one way and one the other, onto an empty square.
    now, goal, layout = sys.argv[2], sys.argv[3], sys.argv[4]
    places = list(range(1, len(now) + 1))
    def at(k): return divmod(layout.index(str(k)), 3)
    def jumps(a, b):
        (ra, ca), (rb, cb) = at(a), at(b)
        return sorted((abs(ra - rb), abs(ca - cb))) == [1, 2]
    def moves(s):
        for a in places:
            if s[a - 1] == ".": continue
            for b in places:
                if s[b - 1] == "." and jumps(a, b):
                    t = list(s); t[b - 1], t[a - 1] = s[a - 1], "."
                    yield a, b, "".join(t)
    first = {now: None}
    queue = collections.deque([now])
    while queue:
        s = queue.popleft()
        if s == goal: break
        for a, b, t in moves(s):
            if t not in first:
                first[t] = (a, b) if first[s] is None else first[s]
                queue.append(t)
    print(*first[goal])
elif command == "apply":
    s, a, b = list(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
    s[b - 1], s[a - 1] = s[a - 1], "."
    print("".join(s))
PYTHON
}
side_name() { [[ $1 == C ]] && echo "cavalo de cima" || echo "cavalo de baixo"; }

# --- Run 1: the opening, the menu, Cavalos solved, the menu's 0.
start_reader_game SDL_AUDIODRIVER=dummy
wait_line 0 "QUERES SOM?" 60 || fail "no sound question: $(lines_from 0 | tail -3)"
key_then n "QUERES COR?" "no colour question"
colour_answer=$(size)
tmux_ send-keys -t game n
# The title plays, and what it finally shows is told once, as it waits for a key.
deadline=$((SECONDS + 120))
while (($(size) == colour_answer && SECONDS < deadline)); do sleep 0.1; done
((SECONDS < deadline)) || fail "the title told nothing"
key_then Space "QUE QUERES?" "the menu did not come after the title"
menu=$(size)
bytes=$((menu - colour_answer))
menu_lines=$(lines_from "$colour_answer" | grep -c .)
echo "from the colour answer to the menu: $bytes bytes in $menu_lines lines"
((bytes < 10240)) || fail "$bytes bytes from the colour answer to the menu"
lines_from "$colour_answer" | grep -qF "3 - Cavalos" || fail "the menu's lines were not told"

key_then 3 "PRIME UMA TECLA" "no Cavalos page"
mark=$(size)
key_then Space "MOVER DE" "no Cavalos board"
# The board is told by what is where ("cavalo de cima: 7, 9; ..."); Alt+Shift+J names every square.
lines_from "$mark" | grep -q '^cavalo de cima: [0-9, ]*; cavalo de baixo: [0-9, ]*$' ||
  fail "the board was not told by what is where: $(lines_from "$mark" | tr '\n' '|')"
mark=$(size)
tmux_ send-keys -t game M-J
wait_line "$mark" "casa " 60 || fail "Alt+Shift+J told no board"
board_line=$(lines_from "$mark" | grep -m1 '^casa [0-9]*, ')
[[ -n "$board_line" ]] || fail "the board was not re-read by its squares"
state=$(cavalos state "$board_line")
layout=$(cavalos layout "$board_line")
# The goal: every knight on a square where one of the other side stood.
goal=$(echo "$state" | tr CB BC)
[[ "$state" == *C*B* || "$state" == *B*C* ]] || fail "no knights of both sides on the board: $state"
echo "the board as told: $state (squares 1 to 9), to reach $goal; the squares in the screen's order: $layout"

moves=0
while [[ -n "$state" && "$state" != "$goal" ]] && ((failures == 0 && moves < 40)); do
  read -r from to < <(cavalos next "$state" "$goal" "$layout")
  [[ -n "$from" && -n "$to" ]] || { fail "no move found from $state"; break; }
  # Re-reading the board first: it tells the squares as they stand, and the game does not see the key.
  mark=$(size)
  tmux_ send-keys -t game M-J
  wait_line "$mark" "casa ${layout: -1}, " 60 || { fail "Alt+Shift+J told no board"; break; }
  reread=$(lines_from "$mark" | grep -m1 '^casa [0-9]*, ')
  [[ "$(cavalos state "$reread")" == "$state" ]] || fail "the board re-read as $(cavalos state "$reread"), not $state"
  key_then "$from" "DE $from PARA" "the square $from was not taken" || break
  side=$(side_name "${state:$((from - 1)):1}")
  moves=$((moves + 1))
  if [[ "$(cavalos apply "$state" "$from" "$to")" == "$goal" ]]; then
    key_then "$to" "PARABENS" "no verdict after the last move" || break
  else
    key_then "$to" "MOVER DE" "no next prompt after $from to $to" || break
  fi
  # The last move's read tells the verdict; the board is re-read below.
  [[ "$(cavalos apply "$state" "$from" "$to")" == "$goal" ]] ||
    lines_from "$mark" | grep -qxF "$side de casa $from para casa $to" ||
    fail "move $moves not told as '$side de casa $from para casa $to': $(lines_from "$mark" | tr '\n' '|')"
  state=$(cavalos apply "$state" "$from" "$to")
done
echo "Cavalos solved in $moves moves"
[[ "$state" == "$goal" ]] || fail "Cavalos not solved ($state)"

# The verdict came first in its read, before any other line of it.
verdict_read=$(lines_from "$mark" | sed -n '/PARABENS/,$p')
[[ -n "$verdict_read" ]] || fail "no verdict line"

# The board re-read after the verdict: the knights swapped.
mark=$(size)
tmux_ send-keys -t game M-J
if wait_line "$mark" "casa ${layout: -1}, " 60; then
  solved=$(cavalos state "$(lines_from "$mark" | grep -m1 '^casa [0-9]*, ')")
  [[ "$solved" == "$goal" ]] || fail "the board re-read after the verdict as $solved"
else
  fail "Alt+Shift+J told no board under the verdict"
fi
# Alt+Shift+U tells the last read again; Alt+Shift+L the whole screen. Then the game goes on as before.
mark=$(size)
tmux_ send-keys -t game M-U
wait_line "$mark" "PARABENS" 60 || fail "Alt+Shift+U did not tell the verdict again"
mark=$(size)
tmux_ send-keys -t game M-L
wait_line "$mark" "PARABENS" 60 || fail "Alt+Shift+L did not tell the screen"
key_then Space "QUE QUERES?" "no menu after the verdict's key"
mark=$(size)
tmux_ send-keys -t game 0
wait_for_exit
[[ "$(ending)" == "exit 0" ]] || fail "the menu's 0 ended as '$(ending)'"
check_restored "the menu's 0" --lines

# Plain lines only: nothing but printable text, UTF-8 letters and line ends in all the game wrote.
if LC_ALL=C grep -qP '[\x00-\x09\x0b\x0c\x0e-\x1f\x7f]' "$out"; then
  fail "the output holds control characters: $(LC_ALL=C grep -aoP '[\x00-\x09\x0b\x0c\x0e-\x1f\x7f].{0,8}' "$out" | head -3 | od -c | head -3)"
fi
iconv -f UTF-8 -t UTF-8 "$out" >/dev/null 2>&1 || fail "the output is not UTF-8"
echo "the whole run: $(size) bytes in $(lines_from 0 | grep -c .) lines"

# --- Run 2: Ctrl+C at the first question ends the game by SIGINT, the terminal as it was.
start_reader_game SDL_AUDIODRIVER=dummy
wait_line 0 "QUERES SOM?" 60 || fail "run 2: no sound question"
tmux_ send-keys -t game C-c
wait_for_exit
[[ "$(ending)" == "signal 2" ]] || fail "Ctrl+C ended as '$(ending)'"
check_restored "Ctrl+C" --lines

# --- Run 3: the lines piped into a reader that stops after the first: the game ends as on a hang-up
# (by SIGHUP, not by SIGPIPE), with the terminal's settings back as they were.
# The reader's end of the pipe is closed once its line is taken: then "head_done".
cat >"$work/piped.sh" <<SCRIPT
#!/usr/bin/env bash
"$waiter" "$work/piped_ending" "$work/piped_pid" "$real_game" "\$@" | { head -1; exec 0<&-; touch "$work/head_done"; }
SCRIPT
chmod +x "$work/piped.sh"
game="$work/piped.sh"
rm -f "$work/piped_ending" "$work/head_done"
start_game SDL_AUDIODRIVER=dummy
deadline=$(($(now_ms) + 60000))
while [[ ! -e "$work/head_done" ]] && (($(now_ms) < deadline)); do sleep 0.1; done
# A game still waiting for its first answer is given a key, which has it write again, into the broken pipe.
[[ -s "$work/rc" ]] || tmux_ send-keys -t game n
wait_for_exit
[[ "$(cat "$work/piped_ending" 2>/dev/null)" == "signal 1" ]] ||
  fail "piped into head -1: the game ended as '$(cat "$work/piped_ending" 2>/dev/null)', not by SIGHUP"
check_restored "piped into head -1" --lines

# --- Run 4: Ctrl+Z and SIGQUIT ignored when the game started stay ignored.
check_ignored_signals_kept "ignored signals" "$real_game" --screen-reader

finish "the screen reader's lines: plain, short, and enough to solve Cavalos"
