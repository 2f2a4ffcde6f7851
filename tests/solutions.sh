# shellcheck shell=bash
# Sourced by the shell tests that solve a problem: its moves as tests/solutions.txt writes them.

solutions_file="$(dirname "${BASH_SOURCE[0]}")/solutions.txt"

# The moves of problem $1 in order, one a line ("16", "12_", "5,10").
solution_moves() {
  local words
  while read -r -a words; do
    if ((${#words[@]} > 1)) && [[ ${words[0]} == "$1" ]]; then
      printf '%s\n' "${words[@]:1}"
      return 0
    fi
  done <"$solutions_file"
  echo "$solutions_file has no line for $1" >&2
  return 1
}

# The keys that play them: one after the other, "_" typed as Space.
solution_keys() {
  local keys
  keys=$(solution_moves "$1") || return 1
  keys=${keys//$'\n'/}
  printf '%s' "${keys//_/ }"
}

# The moves of two numbers ("a,b") as the numbers in order, separated by spaces: "5 10 9 5 ...".
solution_numbers() {
  local moves
  moves=$(solution_moves "$1") || return 1
  moves=${moves//,/ }
  echo "${moves//$'\n'/ }"
}
