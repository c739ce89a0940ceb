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
trap check_tree EXIT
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
