#!/usr/bin/env bash
# Prints what differs from the last commit outside build/: one line per changed,
# added or ignored file with its status and a hash of its content, sorted.
# ./test.sh takes it before and after the run; any difference is a test or a
# tool writing into the tree.
set -euo pipefail
if [[ "${1:-}" == "--help" ]]; then
  sed -n '2,5p' "$0" | sed 's/^# \{0,1\}//'
  echo "usage: scripts/tree-state.sh"
  exit 0
fi
cd "$(dirname "${BASH_SOURCE[0]}")/.."
git status --porcelain=v1 -z --untracked-files=all --ignored=matching |
  while IFS= read -r -d '' entry; do
    code=${entry:0:2}
    path=${entry:3}
    # A rename or copy is followed by the path it came from.
    if [[ $code == R* || $code == C* ]]; then IFS= read -r -d '' _ || true; fi
    case $path in build/* | .cache/*) continue ;; esac
    if [[ -d $path ]]; then
      sum=$(find "$path" -type f -exec sha1sum {} + 2>/dev/null | sort | sha1sum | cut -c1-40)
    elif [[ -e $path ]]; then
      sum=$(sha1sum < "$path" | cut -c1-40)
    else
      sum=gone
    fi
    printf '%s %s %s\n' "$code" "$sum" "$path"
  done | sort -k3
