#!/usr/bin/env bash
# Starts a private virtual X server, runs the program until its window is up,
# kills the server and expects the program to close its window and end within
# a few seconds.
set -u
prog=${1:?program}
work=$(mktemp -d)
trap 'kill "$xpid" "$ppid" 2>/dev/null; rm -rf "$work"' EXIT
xpid=0 ppid=0
for attempt in 1 2 3 4 5; do
  n=$((100 + RANDOM % 800))
  Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >"$work/x.log" 2>&1 &
  xpid=$!
  for _ in $(seq 50); do
    [[ -S /tmp/.X11-unix/X$n ]] && break
    kill -0 "$xpid" 2>/dev/null || break
    sleep 0.1
  done
  [[ -S /tmp/.X11-unix/X$n ]] && kill -0 "$xpid" 2>/dev/null && break
  kill "$xpid" 2>/dev/null
  xpid=0
done
[[ $xpid -ne 0 ]] || { echo "display_loss: no virtual X server would start" >&2; exit 1; }

DISPLAY=":$n" "$prog" >"$work/out" 2>"$work/err" &
ppid=$!
for _ in $(seq 100); do
  grep -q ready "$work/out" && break
  kill -0 "$ppid" 2>/dev/null || break
  sleep 0.1
done
grep -q ready "$work/out" || { echo "display_loss: the program did not start" >&2; cat "$work/err" >&2; exit 1; }

kill "$xpid"
for _ in $(seq 50); do
  kill -0 "$ppid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$ppid" 2>/dev/null; then
  echo "display_loss: still running 5 s after the display went" >&2
  kill -9 "$ppid"
  exit 1
fi
wait "$ppid"
rc=$?
grep -q closed "$work/out" || { echo "display_loss: the window was not closed (rc $rc)" >&2; cat "$work/err" >&2; exit 1; }
exit 0
