#!/usr/bin/env bash
# Installs what is missing, builds the release program, makes the sample disc and starts it.
set -euo pipefail
# A relative screenshot path names a file in the caller's folder, not in the repository.
if [[ -n "${OV_SCREENSHOT:-}" && "$OV_SCREENSHOT" != /* ]]; then
  export OV_SCREENSHOT="$PWD/$OV_SCREENSHOT"
fi
cd "$(dirname "${BASH_SOURCE[0]}")"
./scripts/install-deps.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)"
if [[ -x scripts/make-sample-disc.sh ]]; then
  ./scripts/make-sample-disc.sh build/release
fi
exec ./scripts/start.sh build/release "$@"
