#!/usr/bin/env bash
# Runs a program under a private virtual X server. Several test runs share
# the machine, so the display number starts at a random place and a server
# that fails to start is tried again. OV_XVFB_SCREEN sets its screen
# (default 1024x768x24); OV_XVFB_ARGS adds to its arguments.
set -u
prog=${1:?program}
shift
err=
# Stopped from outside, it still takes its error file away.
trap 'rm -f "$err"' EXIT
trap 'exit 143' TERM INT
for attempt in 1 2 3 4 5; do
  err=$(mktemp)
  xvfb-run -a -n $((100 + RANDOM % 800)) -e "$err" -s "-screen 0 ${OV_XVFB_SCREEN:-1024x768x24} -nolisten tcp ${OV_XVFB_ARGS:-}" "$prog" "$@"
  rc=$?
  if [[ $rc -ne 0 ]] && grep -q "Xvfb failed to start" "$err"; then
    rm -f "$err"
    sleep 0.$((RANDOM % 9 + 1))
    continue
  fi
  [[ $rc -ne 0 ]] && cat "$err" >&2
  rm -f "$err"
  exit $rc
done
echo "run_under_xvfb: no virtual X server would start" >&2
exit 1
