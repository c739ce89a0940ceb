#!/usr/bin/env bash
# Starts the built program; under Xvfb when there is no display.
set -euo pipefail
build=${1:-build/release}; shift || true
prog="$build/program/ov01k7ms"
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]] && command -v xvfb-run >/dev/null 2>&1; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$prog" "$@"
fi
exec "$prog" "$@"
