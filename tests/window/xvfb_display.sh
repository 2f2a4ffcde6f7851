# shellcheck shell=bash
# A display of the test's own, for the tests that run the game in a window. Sourced; needs $work (a
# folder of the test's own). start_display sets DISPLAY and xvfb_pid, or ends the test.
#
# On the first free number: Xvfb names its number once it takes connections, and a client's probe then
# proves it. -noreset: by default an X server starts itself afresh whenever its last client leaves, and a
# client that connects meanwhile (the game, while the test's own xdotool leaves) is dropped before its
# setup is answered: SDL then finds no X11 and the game finds no display to reach.
# $work is the sourcing test's, and xvfb_pid is set for it.
# shellcheck disable=SC2154,SC2034
start_display() {
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 2>"$work/xvfb.log" &
  xvfb_pid=$!
  exec 3>&-
  local deadline=$((SECONDS + 60))
  while [[ ! -s "$work/display" ]] && ((SECONDS < deadline)); do sleep 0.1; done
  [[ -s "$work/display" ]] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
  DISPLAY=":$(head -1 "$work/display")"
  export DISPLAY
  until xdotool getdisplaygeometry >/dev/null 2>&1; do
    ((SECONDS < deadline)) || { echo "Xvfb at $DISPLAY takes no connection"; cat "$work/xvfb.log"; exit 1; }
    sleep 0.1
  done
}
