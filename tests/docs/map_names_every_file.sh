#!/usr/bin/env bash
# Checks that the map, docs/architecture.md, names every file of the source, test, script, CMake, bench,
# fuzz and tool folders by its stem (its name without the extension), and prints each one it does not.
# A file is named when the map has its stem as a word, or
# - a problem's file, when the map has its stem with `<name>` for the problem's name (`<name>_targets`);
# - a test of a named piece, X_tests, when the map names X (each floor's folder of tests/ holds the
#   `*_tests.cpp` of what it names).
# Left out: every folder's CMakeLists.txt (the map says once what they make), the fuzzers' seeds in
# fuzz/corpus/ (inputs named for what they play, in the folders the map names), and the layer check's
# fixture tree tests/layering/wrong_floors/ (it takes real files' names on purpose; the map names it).
# The files are git's in a clone (new ones not yet added included), else those of the folders.
# Usage: tests/docs/map_names_every_file.sh [SOURCE_DIR]
set -euo pipefail
cd "${1:-$(dirname "$0")/../..}"
map=docs/architecture.md
folders=(src tests scripts cmake bench fuzz tools)
[[ -f "$map" ]] || { echo "FAIL: no $map in $PWD"; exit 1; }

files() {
  if [[ "$(git rev-parse --show-toplevel 2>/dev/null)" == "$(pwd -P)" ]]; then
    git ls-files --cached --others --exclude-standard -- "${folders[@]}"
  else
    find "${folders[@]}" -type f 2>/dev/null | sort
  fi
}

problems=()
for folder in src/problems/*/; do
  problems+=("$(basename "$folder")")
done

said() { grep -qwF -- "$1" "$map"; }
named() {
  local stem=$1 problem
  said "$stem" && return 0
  for problem in "${problems[@]}"; do
    [[ $stem == *"$problem"* ]] && said "${stem/"$problem"/<name>}" && return 0
  done
  [[ $stem == ?*_tests ]] && named "${stem%_tests}"
}

checked=0
missing=()
while IFS= read -r file; do
  case $file in
    */CMakeLists.txt | CMakeLists.txt | fuzz/corpus/* | tests/layering/wrong_floors/*) continue ;;
  esac
  [[ -f "$file" ]] || continue  # removed, not yet committed
  checked=$((checked + 1))
  name=${file##*/}
  named "${name%.*}" || missing+=("$file")
done < <(files)

if ((${#missing[@]} > 0)); then
  printf 'FAIL: not on the map: %s\n' "${missing[@]}"
  echo "${#missing[@]} of $checked files are not named in $map"
  exit 1
fi
echo "the map names all $checked files"
