#!/usr/bin/env bash
# The floors of src/ point one way: main -> program -> problems, title -> pc -> platform, and the backends
# (terminal, audio, window, speech, web, headless, and real: the clock, the ending signals and the held standard
# error that only real devices use) are known only to main.cpp and real_devices.*
# (web_main.cpp and page_devices.* for the page). What the window and the page both draw with (vga),
# what the sound card and the page both play (wave) and what every front end tells a player who hears the
# screen (narration) are floors beneath them; no backend reaches another.
# Lists every include that points the wrong way and fails if there is one.
# Usage: check_layers.sh [source root]   (default: the src/ beside this script's tests/)
set -euo pipefail
root=${1:-"$(cd "$(dirname "$0")/../../src" && pwd)"}
cd "$root"

# The parts of platform/ that only the real devices use.
backend='platform/(terminal|audio|window|speech|web|headless|vga|wave|real|narration)/'
platform_core='platform/[a-z0-9_]+\.hpp'

# Which includes a file may make, by the floor it stands on.
allowed_for() {
  local file=$1
  case $file in
    main.cpp | real_devices.* | web_main.cpp | page_devices.*) echo '.*' ;;
    # The command line's parser stands beside main.cpp and knows no device (the languages it takes are
    # the platform's core).
    command_line.*) echo "command_line\\.hpp|$platform_core" ;;
    platform/window/*) echo "$platform_core|platform/window/|platform/vga/|platform/real/|platform/narration/" ;;
    platform/web/*) echo "$platform_core|platform/web/|platform/vga/|platform/wave/|platform/real/|platform/narration/" ;;
    platform/speech/*) echo "$platform_core|platform/speech/|platform/narration/" ;;
    platform/audio/*) echo "$platform_core|platform/audio/|platform/wave/|platform/real/" ;;
    platform/terminal/*) echo "$platform_core|platform/terminal/|platform/real/|platform/narration/" ;;
    platform/headless/*) echo "$platform_core|platform/headless/|platform/narration/" ;;
    platform/vga/* | platform/wave/* | platform/real/* | platform/narration/*)
      local own=${file%/*}
      echo "$platform_core|${own}/" ;;
    platform/*) echo "$platform_core" ;;
    pc/*) echo "$platform_core|pc/" ;;
    problems/*)
      local own=${file#problems/}
      own=${own%%/*}
      echo "$platform_core|pc/|problems/${own}/" ;;
    title/*) echo "$platform_core|pc/|title/" ;;
    program/*) echo "$platform_core|pc/|problems/[a-z]+/[a-z_]+\.hpp|title/|program/" ;;
    *) echo '' ;;
  esac
}

faults=0
while IFS= read -r -d '' file; do
  file=${file#./}
  allowed=$(allowed_for "$file")
  if [ -z "$allowed" ]; then
    echo "$file: stands on no known floor (add its folder to $(basename "$0"))"
    faults=$((faults + 1))
    continue
  fi
  while IFS= read -r included; do
    [ -n "$included" ] || continue
    # The real devices' own parts: only the backends and the device choice may know them.
    if [[ $included =~ ^($backend) ]] && [[ ! $file =~ ^(main\.cpp|real_devices\.|web_main\.cpp|page_devices\.|platform/(terminal|audio|window|speech|web|headless|vga|wave|real|narration)/) ]]; then
      echo "$file includes \"$included\": only main.cpp and real_devices.* choose the real devices"
      faults=$((faults + 1))
    elif ! [[ $included =~ ^($allowed) ]]; then
      echo "$file includes \"$included\": that floor is not below it"
      faults=$((faults + 1))
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find . -type f \( -name '*.cpp' -o -name '*.hpp' \) -print0 | sort -z)

if [ "$faults" -ne 0 ]; then
  echo "$faults include(s) point the wrong way"
  exit 1
fi
echo "every include under $root points down"
