#!/usr/bin/env bash
# The layer check on a small tree with one include of every wrong kind: it must fail and name each one,
# and pass the includes that are right.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
output=$(bash "$here/check_layers.sh" "$here/wrong_floors")
status=$?
expected=(
  'problems/cavalos/cavalos.cpp includes "program/main_program.hpp": that floor is not below it'
  'problems/cavalos/cavalos.cpp includes "problems/divisao/containers.hpp": that floor is not below it'
  'title/title_sequence.cpp includes "platform/terminal/terminal.hpp": only main.cpp and real_devices.* choose the real devices'
  'title/title_sequence.cpp includes "platform/real/real_clock.hpp": only main.cpp and real_devices.* choose the real devices'
  'pc/pc.cpp includes "title/slogans.hpp": that floor is not below it'
  'platform/text_screen.cpp includes "pc/pc.hpp": that floor is not below it'
  'program/problem_table.cpp includes "platform/headless/headless_pc.hpp": only main.cpp and real_devices.* choose the real devices'
  'tools/stray.cpp: stands on no known floor (add its folder to check_layers.sh)'
  'platform/web/page_sound.cpp includes "platform/audio/sdl_speaker.hpp": that floor is not below it'
  '9 include(s) point the wrong way'
)
faults=0
[ "$status" -ne 0 ] || { echo "the check passed a tree with wrong includes"; faults=1; }
for line in "${expected[@]}"; do
  grep -qxF -- "$line" <<<"$output" || { echo "not reported: $line"; faults=1; }
done
reported=$(grep -c 'includes\|stands on' <<<"$output")
[ "$reported" -eq 9 ] || { echo "reported $reported faults, expected 9:"; echo "$output"; faults=1; }
exit "$faults"
