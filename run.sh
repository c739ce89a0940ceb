#!/usr/bin/env bash
# Installs what is missing, builds the release program, makes the sample disc and starts it.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
./scripts/install-deps.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)"
if [[ -x scripts/make-sample-disc.sh ]]; then
  ./scripts/make-sample-disc.sh build/release
fi
exec ./scripts/start.sh build/release "$@"
