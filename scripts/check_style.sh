#!/usr/bin/env bash
# Checks the style: every C++ source file formatted as .clang-format says, no clang-tidy finding
# (.clang-tidy) in the files a configured build compiles, no shellcheck finding (.shellcheckrc) in any
# shell script, and the page's JavaScript against eslint's rules (eslint.config.js; eslint is a dev
# dependency: npm ci). Prints each fault as file:line and fails if there is any. With --fix, formats every
# C++ source file in place instead (and runs no linter).
# Usage: scripts/check_style.sh [--fix] [BUILD_DIR]   (BUILD_DIR holds compile_commands.json; build/test
#        by default, as scripts/test.sh leaves it)
set -euo pipefail
cd "$(dirname "$0")/.."
fix=false
if [ "${1:-}" = --fix ]; then
  fix=true
  shift
fi
build=${1:-build/test}
jobs=$(nproc)

# The project's C++ files: git's (new ones not yet added included) in a clone, else those of the folders.
sources() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.hpp'
  else
    find src tests bench fuzz tools \( -name '*.cpp' -o -name '*.hpp' \) -print0
  fi
}

# The shell scripts: every *.sh, and the files without an extension that start with a shell's #! line
# (.ci/run), as git knows them in a clone, else those of the folders.
shell_scripts() {
  local file
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files --cached --others --exclude-standard
  else
    find .ci scripts src tests bench fuzz tools -type f 2>/dev/null || true
  fi | while IFS= read -r file; do
    case ${file##*/} in
      *.sh) ;;
      *.*) continue ;;
      *) head -n 1 "$file" 2>/dev/null | grep -qE '^#!.*[/ ](ba)?sh$' || continue ;;
    esac
    printf '%s\0' "$file"
  done
}

if $fix; then
  sources | xargs -0 -r clang-format -i
  echo "check_style.sh: formatted every source file; see git diff"
  exit 0
fi

started=$(date +%s)
failed=false

echo "== formatting (clang-format $(clang-format --version | sed -n 's/.*version \([0-9.]*\).*/\1/p'))"
format_log=$(mktemp)
trap 'rm -f "$format_log"' EXIT
if ! sources | xargs -0 -r clang-format --dry-run --Werror >"$format_log" 2>&1; then
  failed=true
  # One line a place: file:line:column, then the line as it stands.
  grep -E '^[^ ].*:[0-9]+:[0-9]+: ' "$format_log" | sed 's/: error: code should be clang-formatted.*/: not formatted/' |
    sort -u
  echo "$(grep -E '^[^ ].*:[0-9]+:[0-9]+: ' "$format_log" | cut -d: -f1 | sort -u | wc -l) files are not formatted;" \
    "scripts/check_style.sh --fix formats them"
fi

echo "== shellcheck ($(shellcheck --version | sed -n 's/^version: //p'))"
shell_log=$(mktemp)
trap 'rm -f "$format_log" "$shell_log"' EXIT
script_count=$(shell_scripts | tr -cd '\0' | wc -c)
if ! shell_scripts | xargs -0 -r shellcheck --format=gcc >"$shell_log" 2>&1; then
  failed=true
  cat "$shell_log"
  echo "shellcheck found the faults above in the shell scripts"
fi

# clang 14's front end crashes on these files' CP437 literals (the compile-time UTF-8 decoder given
# long or accented text inside a test's table); g++ builds them, so only clang-tidy leaves them out.
tidy_skipped=(tests/pc/pc_tests.cpp tests/cavalos/cavalos_tests.cpp)

echo "== clang-tidy ($(clang-tidy --version | sed -n 's/.*version \([0-9.]*\).*/\1/p')) on the files of $build"
if [ ! -f "$build/compile_commands.json" ]; then
  echo "check_style.sh: no $build/compile_commands.json: configure the build first (cmake --preset test)" >&2
  exit 1
fi
root=$PWD
tidy_log=$build/clang-tidy.log
root_pattern=$(printf '%s' "$root" | sed 's/[][\.*^$+?(){}|]/\\&/g')
build_path=$(cd "$build" && pwd)
tidy_files=()
while IFS= read -r file; do
  case $file in
    "$build_path"/*) continue ;;  # what the build generates
    "$root"/*) ;;
    *) continue ;;
  esac
  for skipped in "${tidy_skipped[@]}"; do
    [ "$file" = "$root/$skipped" ] && continue 2
  done
  tidy_files+=("$file")
done < <(sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$build/compile_commands.json" | sort -u)

# Each file's findings are printed at once, so that parallel runs do not interleave; a header's findings
# come once per file that includes it, and are shown once.
# shellcheck disable=SC2016  # expanded by the sh that xargs starts for each file, not here
tidy_one='out=$(clang-tidy -p "$0" --quiet --header-filter="$1" "$2" 2>&1); status=$?
  printf "%s\n" "$out" | grep -v -E "^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$|^Suppressed [0-9]+ warnings"
  [ $status -ge 128 ] && echo "clang-tidy crashed on $2 (status $status)"
  [ $status -eq 0 ]'
if ! printf '%s\0' "${tidy_files[@]}" |
    xargs -0 -r -P "$jobs" -I{} sh -c "$tidy_one" "$build" "^$root_pattern/(src|tests|bench|fuzz|tools)/" {} \
      >"$tidy_log" 2>&1; then
  failed=true
  grep -E '^[^ ].*:[0-9]+:[0-9]+: (warning|error): |^clang-tidy crashed' "$tidy_log" | sed "s|^$root/||" | sort -u
  echo "clang-tidy found the faults above; each with its context in $tidy_log"
fi
echo "== eslint on the page's JavaScript (src/platform/web/page)"
if [ ! -x node_modules/.bin/eslint ]; then
  echo "check_style.sh: no node_modules/.bin/eslint: install the dev dependencies first (npm ci --no-audit --no-fund)" >&2
  exit 1
fi
if ! node_modules/.bin/eslint --max-warnings 0 src/platform/web/page; then
  failed=true
  echo "eslint found the faults above"
fi
echo "== style check of ${#tidy_files[@]} compiled files (${#tidy_skipped[@]} left to the compiler) and" \
  "$script_count shell scripts in $(($(date +%s) - started)) s"
if $failed; then
  echo "check_style.sh: the style check failed" >&2
  exit 1
fi
echo "style check passed"
