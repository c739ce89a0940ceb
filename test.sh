#!/usr/bin/env bash
# Installs what is missing, builds with the sanitizers, runs every test.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
./scripts/install-deps.sh
./scripts/check-format.sh
jobs=$(nproc)
cmake --preset asan
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs" --timeout 180
# Further suites (fuzzing, screen comparisons) live in scripts/test.d.
for extra in scripts/test.d/*.sh; do
  [[ -e "$extra" ]] || continue
  echo "== $extra"
  bash "$extra"
done
