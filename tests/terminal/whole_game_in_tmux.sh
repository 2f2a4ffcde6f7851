#!/usr/bin/env bash
# Plays the whole game through the built binary in a real terminal (tmux at 80 x 25, UTF-8 locale), sound
# off and colour on: the title, then the problems in the order 3, 5, 1, 4, 2, each solved only after a
# failure or an abandoned attempt, with every menu between them and the final screen checked row by row.
# The run must end with exit code 0, the terminal's settings as they were and the main screen back.
#
# Keys go in with send-keys; before each key the script waits for the screen that asks for it (a prompt,
# a counter, a cursor position), polling the pane, so a slow machine only makes the run slower. Set
# PROBLEMAS_SCREENS to a directory to keep every awaited screen there, as text and with its colours,
# and what the speaker rendered.
set -u
export LC_ALL=C.UTF-8  # the pane's rows are sliced by character, not by byte
game=$(realpath "$1")
waiter=$(realpath "$2")
screens_dir=${PROBLEMAS_SCREENS:-}
[[ -n "$screens_dir" ]] && mkdir -p "$screens_dir"
source "$(dirname "$0")/tmux_game.sh"
source "$(dirname "$0")/../solutions.sh"
started=$SECONDS

# --- The pane.
declare -a screen_rows  # the last capture, row n at index n - 1, each 80 columns
capture() { mapfile -t screen_rows < <(tmux_ capture-pane -p -N -t game); }
# Predicates on the last capture: row n is exactly the text; the text stands at column c of row n.
is() { [[ "${screen_rows[$1 - 1]:-}" == "$(padded "$2")" ]]; }
at() { [[ "${screen_rows[$1 - 1]:-}" == "${screen_rows[$1 - 1]:0:$2 - 1}$3"* ]]; }
# The text cursor at column c, row n.
cursor_at() { [[ "$(tmux_ display -p -t game '#{cursor_x},#{cursor_y}')" == "$(($1 - 1)),$(($2 - 1))" ]]; }
show_screen() { for n in "${!screen_rows[@]}"; do printf '%2d|%s|\n' $((n + 1)) "${screen_rows[$n]}"; done; }

step=0
# Waits up to 60 s for the condition (shell code over the predicates above) to hold on the pane. A screen
# that never comes ends the test: nothing after it could be played.
wait_until() {
  local what=$1 condition=$2 deadline=$((SECONDS + 60))
  while ((SECONDS < deadline)); do
    capture
    if eval "$condition"; then
      step=$((step + 1))
      if [[ -n "$screens_dir" ]]; then
        local name
        name="$screens_dir/$(printf '%03d' "$step")-${what// /_}"
        show_screen >"$name.txt"
        echo "$EPOCHREALTIME $what" >>"$screens_dir/times"
        tmux_ capture-pane -p -e -t game >"$name.ansi"
      fi
      return 0
    fi
    [[ -s "$work/rc" ]] && break
    sleep 0.1
  done
  echo "FAIL: waited in vain for $what ($condition) after $((SECONDS - started)) s; the screen:"
  show_screen
  [[ -s "$work/rc" ]] && echo "the game ended with exit code $(cat "$work/rc"); its standard error:" &&
    cat "$work/stderr"
  exit 1
}
# For screens checked row by row: once the awaited screen is there, the capture must also stay the same
# for a moment, so that a frame still arriving in the pane is not taken for the game's screen.
wait_settled() {
  wait_until "$1" "$2"
  local before deadline=$((SECONDS + 60))
  while ((SECONDS < deadline)); do
    before=$(printf '%s\n' "${screen_rows[@]}")
    sleep 0.2
    capture
    [[ "$(printf '%s\n' "${screen_rows[@]}")" == "$before" ]] && return 0
    eval "$2" || wait_until "$1" "$2"
  done
  echo "FAIL: $1 never stood still; the screen:"
  show_screen
  exit 1
}
keys() { tmux_ send-keys -t game "$@"; }

# Every row of the screen as the array named $2 has it (indexed by row, 1 to 25; a row it lacks is blank),
# and the text $3 drawn as the terminal receives it, colours included (else the fault $4). $1 names it.
check_rows() {
  local label=$1 n
  local -n wanted_rows=$2
  for ((n = 1; n <= 25; ++n)); do
    is "$n" "${wanted_rows[n]:-}" || fail "$label: row $n is '${screen_rows[n - 1]}'"
  done
  tmux_ capture-pane -p -e -t game | grep -qF -- "$3" || fail "$label: $4"
}

# Every row of the menu, with these entries still shown; the heading in green.
# shellcheck disable=SC2034  # expected is read by check_rows, by its name
check_menu() {
  local entries=("$@") m=$# n
  local expected=()
  for ((n = 1; n <= 25; ++n)); do expected[n]=""; done
  expected[20 - m]=" PROBLEMAS DISPONIVEIS:"
  for ((n = 0; n < m; ++n)); do expected[22 - m + n]=${entries[n]}; done
  expected[22]="  6 - Ratoeira"
  expected[23]="  0 - abandonar"
  expected[25]="QUE QUERES? "
  # The cursor is placed last in a frame: behind the prompt, the whole menu is there.
  wait_settled "menu of $m" "is 25 'QUE QUERES? ' && is $((20 - m)) ' PROBLEMAS DISPONIVEIS:' && cursor_at 13 25"
  check_rows "menu of $m" expected $'\e[32m PROBLEMAS DISPONIVEIS:' "the heading is not green"
}

# Moves given as pairs of digits (from, to), each awaited by its two prompts at row $5, column $6 (the
# first $7, the second "DE <from> PARA" and $8) and by the move counter at row $3, column $4. $1 names
# the steps.
moves_in_pairs() {
  local name=$1 moves=$2 counter="at $3 $4" prompt="at $5 $6" first=$7 second=$8 i
  for ((i = 0; i < ${#moves} / 2; ++i)); do
    local from=${moves:2 * i:1} to=${moves:2 * i + 1:1}
    wait_until "$name $((i + 1))" "$counter 'movimento  actual : $i ' && $prompt '$first'"
    keys "$from"
    wait_until "$name $((i + 1)) target" "$prompt 'DE $from PARA$second'"
    keys "$to"
  done
  wait_until "$name count $i" "$counter 'movimento  actual : $i '"
}

# --- Cavalos: pairs of cells, each move awaited by its prompts and then by the counter on row 7.
knight_moves() { moves_in_pairs "knight move" "$1" 7 41 14 41 'MOVER DE...  [1..9]' '...  ['; }
cavalos_page() {
  wait_until "cavalos page" "is 17 '     > CAVALOS' && is 22 '     > Swap the horses.' && is 25 'PRIME UMA TECLA '"
  is 20 "     > Troca as posicoes entre os cavalos de cima e os cavalos de baixo." ||
    fail "cavalos page: row 20 is '${screen_rows[19]}'"
}

# --- Permuta: the cursor rests on the right half of place C, at column 2C + 14 of row 16 on the floor and
# row 12 in the lifted row. Each pair: to the grab place, grab, lift, carry, lower (one more lowering on
# row 1), release.
permuta_cursor=2
permuta_lowerings=0
permuta_travel() {
  local place=$1 screen_row=$2
  for (( ; permuta_cursor < place; ++permuta_cursor)); do keys Right; done
  for (( ; permuta_cursor > place; --permuta_cursor)); do keys Left; done
  wait_until "permuta cursor on $place" "cursor_at $((2 * place + 14)) $screen_row"
}
permuta_pairs() {
  while (($# > 0)); do
    local grab=$1 lower=$2
    shift 2
    permuta_travel "$grab" 16
    keys Space Up
    wait_until "permuta pair lifted from $grab" "cursor_at $((2 * grab + 14)) 12"
    permuta_travel "$lower" 12
    keys Down
    permuta_lowerings=$((permuta_lowerings + 1))
    wait_until "permuta lowering $permuta_lowerings" \
      "at 1 1 'movimento  actual : $permuta_lowerings ' && cursor_at $((2 * lower + 14)) 16"
    keys Space
  done
}
permuta_board() {
  wait_until "permuta board" "is 1 'movimento  actual: 0' && cursor_at 18 16"
  permuta_cursor=2
  permuta_lowerings=0
}
permuta_page() {
  wait_until "permuta page" "is 10 '     > PERMUTA' && is 19 '     > Swap the blocks:' && is 25 'PRIME UMA TECLA '"
}

# --- Travessia: the boat is " \__", a seat for each person ("o", "o", "O" or blank), "__/ ", at column
# 22 of row 20 on the left bank and at column 47 on the right one; a turn is awaited by the boat's
# place and load and the prompt on row 10.
boat() { printf ' \\__%s_%s_%s__/ ' "$1" "$2" "$3"; }
readonly unload_prompt="QUE TIRO DO BARCO ?   " load_prompt="QUE PONHO NO BARCO ?  "
travessia_page() {
  wait_until "travessia page" \
    "is 16 '>TRAVESSIA' && is 19 '>TENS UM PAI E DOIS FILHOS.' && is 23 ' CROSS THE RIVER...' &&
     is 25 'PRIME UMA TECLA '"
}
travessia_turn() {  # the keys of a turn, then the boat and the prompt that the next turn starts with
  local turn_keys=$1 column=$2 picture=$3 prompt=$4 what=$5
  keys -l "$turn_keys"
  wait_until "$what" "at 20 $column '$picture' && at 10 6 '$prompt'"
}

# --- Rainhas: the cursor stands on square (r, c) at column 4c + 18, row 2r; the queens are counted on
# row 1 after each Space.
queen_row=1
queen_column=1
queens() {
  local count=0
  while (($# > 0)); do
    local r=$1 c=$2
    shift 2
    for (( ; queen_row < r; ++queen_row)); do keys Down; done
    for (( ; queen_column < c; ++queen_column)); do keys Right; done
    for (( ; queen_column > c; --queen_column)); do keys Left; done
    wait_until "queen square $r,$c" "cursor_at $((4 * c + 18)) $((2 * r))"
    keys Space
    count=$((count + 1))
    wait_until "queen $count" "at 1 1 '$count RAINHAS '"
  done
}
rainhas_page() {
  wait_until "rainhas page" \
    "is 14 '     > RAINHAS' && is 21 '     > The attack of the killer queens.' && is 25 'PRIME UMA TECLA '"
}
rainhas_board() {
  wait_until "rainhas board" "cursor_at 22 2 && [[ \${screen_rows[23]} == *'SPACE - INSERIR/RETIRAR'* ]]"
  queen_row=1
  queen_column=1
}

# --- Divisao: pours of two digits, each awaited by its prompts on row 22 and the counter on row 2.
pours() { moves_in_pairs pour "$1" 2 1 22 2 'MOVER DO RECIPIENTE NUMERO...' ' O RECIPIENTE NUMERO...'; }
divisao_page() {
  wait_until "divisao page" \
    "is 16 '     > DIVISAO' && is 19 '     > Divide o leite em duas partes iguais.' && is 25 'PRIME UMA TECLA '"
}

# === The run.
# The sound library's disk driver stands in for a sound card and keeps what the speaker rendered: the
# opening page clicks while the sound is still on, and from the answer "n" on the speaker must stay silent.
start_game SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/speaker.raw"

wait_until "sound question" "at 25 1 'VER. 96.01           QUERES SOM?  (S/N) '"
keys n
sound_answered=$EPOCHREALTIME
wait_until "colour question" "at 25 1 '                     QUERES COR?  (S/N) '"
keys s

# The title takes about 18 s and reads no key before its finished screen.
readonly notice_line="            Programa desenvolvido pela TelBrix Corporation em 1996"
wait_settled "title" "is 13 '            DEIXE-NOS PENSAR POR VOCE' && is 23 '$notice_line' && cursor_at 67 23"
is 11 "            PENSAR E' A NOSSA PROFISSAO" || fail "title: row 11 is '${screen_rows[10]}'"
tmux_ capture-pane -p -e -t game | grep -qF $'\e[91mDEIXE-NOS PENSAR POR VOCE' || fail "title: slogan not light red"
keys Space

# 3, Cavalos: eighteen moves swap the knights but are too many; then sixteen.
check_menu "  1 - Travessia2" "  2 - Divisao2" "  3 - Cavalos" "  4 - Rainhas" "  5 - Permuta"
keys 3
cavalos_page
keys Space
knight_moves "1661$(solution_keys cavalos)"
wait_until "cavalos too many" \
  "is 19 '#######*****===-- DEMASIADOS MOVIMENTOS --===*****#######' && is 20 '                  tenta novamente'"
keys Space
cavalos_page
keys Space
knight_moves "$(solution_keys cavalos)"
wait_until "cavalos solved" "is 19 '              #######*****===-- PARABENS! --===*****#######'"
keys Space  # waits in the queue through the fanfare

# 5, Permuta: ESC after the first pair is down; then the nine lowerings.
check_menu "  1 - Travessia2" "  2 - Divisao2" "  4 - Rainhas" "  5 - Permuta"
keys 5
permuta_page
keys k
permuta_board
permuta_pairs 5 10
keys Escape
permuta_page
keys k
permuta_board
read -ra lowerings < <(solution_numbers permuta)
permuta_pairs "${lowerings[@]}"
wait_until "permuta solved" "at 21 15 '###**=- CONSEGUISTE! PARABENS! -=**###'"
keys k

# 1, Travessia: the father with a son overloads the boat; then the five crossings.
check_menu "  1 - Travessia2" "  2 - Divisao2" "  4 - Rainhas"
keys 1
travessia_page
keys Space
wait_until "travessia first turn" "at 20 22 '$(boat ' ' ' ' ' ')' && at 10 6 '$load_prompt'"
keys 1
wait_until "travessia son 1 in" "at 20 22 '$(boat o ' ' ' ')'"
keys 3
wait_until "travessia father in" "at 20 22 '$(boat o ' ' O)'"
keys Space
wait_until "travessia overload" "is 10 'PESO A MAIS! TENTA OUTRA VEZ.         PRIME UMA TECLA'"
keys x
travessia_page
keys Space
wait_until "travessia first turn again" "at 20 22 '$(boat ' ' ' ' ' ')' && at 10 6 '$load_prompt'"
mapfile -t crossings < <(solution_moves travessia | tr _ ' ')
travessia_turn "${crossings[0]}" 47 "$(boat o o ' ')" "$unload_prompt" "both sons over"
travessia_turn "${crossings[1]}" 22 "$(boat ' ' o ' ')" "$unload_prompt" "one son back"
travessia_turn "${crossings[2]}" 47 "$(boat ' ' ' ' O)" "$unload_prompt" "the father over"
travessia_turn "${crossings[3]}" 22 "$(boat o ' ' ' ')" "$unload_prompt" "the other son back"
travessia_turn "${crossings[4]}" 47 "$(boat o o ' ')" "$unload_prompt" "both sons over again"
keys -l "${crossings[5]}"
wait_until "travessia solved" "is 10 'PARABENS!!        PRIME UMA TECLA' && at 20 62 '- -50Kg-50Kg-100K-'"
keys Space

# 4, Rainhas: six queens dominate the board, one too many; then the five.
check_menu "  2 - Divisao2" "  4 - Rainhas"
keys 4
rainhas_page
keys Enter
rainhas_board
read -ra covering_queens < <(solution_numbers rainhas)
queens 1 1 "${covering_queens[@]}"
wait_until "rainhas too many" "at 1 1 '6 RAINHAS ' && at 22 20 '###**=-- DEMASIADAS RAINHAS --=**###'"
keys Enter
rainhas_page
keys Enter
rainhas_board
queens "${covering_queens[@]}"
wait_until "rainhas solved" "at 1 1 '5 RAINHAS ' && at 22 20 '###**=- CONSEGUISTE! PARABENS! -=**###'"
keys Enter

# 2, Divisao: one pour, then ESC at the first prompt; then the sixteen pours. The fifth problem.
check_menu "  2 - Divisao2"
keys 2
divisao_page
keys Space
pours 13
wait_until "divisao prompt after a pour" "at 22 2 'MOVER DO RECIPIENTE NUMERO...'"
keys Escape
divisao_page
keys Space
pours "$(solution_keys divisao)"
wait_until "divisao solved" "is 22 '#######*****===-- PARABENS! CONSEGUISTE! --===*****#######'"
keys Space

# The final screen, straight after the fifth problem.
final_rows=(
  [3]="     (C) 1996 TelBrix Corporation - R. Mendes"
  [9]="     Parabens!!"
  [10]="     Conseguiste resolver todos os problemas."
  [13]="     Se souberes de problemas bons para estes programas escreve para:"
  [15]="     TelBrix Corporation" [16]="     Apartado 1996" [17]="     4000 Porto" [18]="     Portugal"
  [20]="     Ja' esta' disponivel o KORVANE3.")
wait_settled "final screen" "is 3 '${final_rows[3]}' && is 20 \"${final_rows[20]}\""
check_rows "final screen" final_rows $'     \e[94m(C) 1996 TelBrix Corporation - R. Mendes' \
  "the credit line is not light blue"
keys Space

# The end: exit code 0, the terminal as it was.
wait_for_exit || { echo "FAIL: the game did not end after the final screen"; exit 1; }
[[ "$(cat "$work/rc")" == 0 ]] || fail "exit code $(cat "$work/rc")"
check_restored "the end"
# The speaker: 32-bit float samples, 48000 a second, from about the game's start. Sound before the answer,
# at the latest a second after it (the answer's own click, the audio latency), then only zeros: the title
# alone would have sounded for 18 s. With nothing more to play, the device rests (closed) once its silence
# has lasted a moment, so the capture ends seconds after the answer, not with the game.
if [[ -e "$work/speaker.raw" ]]; then
  [[ -n "$screens_dir" ]] && cp "$work/speaker.raw" "$screens_dir/"
  silent_from=$(awk "BEGIN { printf \"%d\", ($sound_answered - $(cat "$work/started") + 1) * 48000 }")
  samples=$(($(stat -c %s "$work/speaker.raw") / 4))
  nonzero_bytes() { tr -d '\000' | head -c 1 | wc -c; }
  (($(head -c $((4 * silent_from)) "$work/speaker.raw" | nonzero_bytes) == 1)) ||
    fail "no sound from the opening page while the sound was on"
  (($(tail -c +$((4 * silent_from + 1)) "$work/speaker.raw" | nonzero_bytes) == 0)) ||
    fail "sound off, yet the speaker sounded after $((silent_from / 48000)) s"
  ((samples <= silent_from + 10 * 48000)) ||
    fail "sound off, yet the speaker rendered $(((samples - silent_from) / 48000)) s past the answer: it never rested"
  echo "the speaker rendered $((samples / 48000)) s, checked for silence from $((silent_from / 48000)) s on"
else
  echo "no speaker output to check (a build without SDL2 audio)"
fi
if [[ -s "$work/stderr" ]]; then
  echo "the game's standard error:"
  cat "$work/stderr"
fi

finish "whole game under tmux passed in $((SECONDS - started)) s"
