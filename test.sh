#!/usr/bin/env bash
# Installs what is missing, builds with the sanitizers, runs every test.
# Ends by failing when the run changed or added files outside build/.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
./scripts/install-deps.sh
# The tree as it was, so edits in progress are not taken for the run's doing.
tree_before=$(./scripts/tree-state.sh)
check_tree() {
  local rc=$? tree_after
  tree_after=$(./scripts/tree-state.sh)
  if [[ "$tree_after" != "$tree_before" ]]; then
    echo "test.sh: the run changed or added files outside build/ (tests and tools write only" >&2
    echo "into build/ or temporary folders they remove):" >&2
    diff <(echo "$tree_before") <(echo "$tree_after") | sed -n 's/^< /  was: /p; s/^> /  now: /p' >&2 || true
    exit 1
  fi
  exit "$rc"
}
prebuild=
finish() {
  local rc=$?
  if [[ -n "$prebuild" ]]; then kill -- "-$prebuild" 2>/dev/null || true; fi
  (exit "$rc")
  check_tree
}
trap finish EXIT
./scripts/check-format.sh
jobs=$(nproc)
cmake --preset asan
cmake --build --preset asan -j "$jobs"
# The further suites that can build alone (--build-only: the fuzzers, the
# threads) build beside the tests, once the asan build is done, at the lowest
# priority and with half the jobs: they take the cores the tests leave idle
# (a run of the tests ends on a few long ones) and stay within memory. What
# fails there fails again, with its message, when the suite itself runs.
set -m
( for extra in scripts/test.d/*.sh; do
    if [[ -e "$extra" ]] && grep -q -e '--build-only' "$extra"; then
      OV_BUILD_JOBS=$(( (jobs + 1) / 2 )) nice -n 19 bash "$extra" --build-only || true
    fi
  done ) >build/prebuild.log 2>&1 &
prebuild=$!
set +m
ctest --preset asan -j "$jobs" --timeout 180
wait "$prebuild" || true
prebuild=
# Further suites (fuzzing, screen comparisons) live in scripts/test.d.
for extra in scripts/test.d/*.sh; do
  [[ -e "$extra" ]] || continue
  echo "== $extra"
  bash "$extra"
done
