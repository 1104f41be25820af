#!/bin/sh
# Runs a program on a virtual X display of its own, under a real window
# manager: frames, maximising and restoring as a desktop does them, on a
# machine without one. Usage: with_window_manager.sh PROGRAM [ARG...]
set -eu

work=$(mktemp -d)
xvfb=""
wm=""
cleanup() {
  [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

# Waits until FILE has something in it, while PID runs; else says WHAT did not
# start, with LOG, and fails.
wait_for() {
  file=$1 pid=$2 log=$3 what=$4 tries=0
  while [ ! -s "$file" ]; do
    tries=$((tries + 1))
    if [ "$tries" -gt 300 ] || ! kill -0 "$pid" 2>/dev/null; then
      echo "$what did not start:" >&2
      cat "$log" >&2
      exit 1
    fi
    sleep 0.1
  done
}

# The server picks a free display and writes its number once it accepts.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
wait_for "$work/display" "$xvfb" "$work/xvfb.log" "the virtual display"
DISPLAY=":$(cat "$work/display")"
export DISPLAY

# A window mapped while the manager is still starting may never be exposed:
# the program starts once the manager says it runs.
openbox --sm-disable --startup "sh -c 'echo ready > $work/wm-ready'" >"$work/openbox.log" 2>&1 &
wm=$!
wait_for "$work/wm-ready" "$wm" "$work/openbox.log" "the window manager"

QT_QPA_PLATFORM=xcb "$@"
