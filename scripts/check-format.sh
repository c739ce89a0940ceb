#!/usr/bin/env bash
# Fails, naming the files, when a tracked C or C++ file differs from the root .clang-format.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
if ! command -v clang-format >/dev/null; then
  echo "check-format: clang-format is not installed (scripts/install-deps.sh installs it)" >&2
  exit 1
fi
count=$(git ls-files -- '*.cpp' '*.h' '*.cc' '*.c' | wc -l)
# clang-format names each file that differs in its "code should be clang-formatted" lines.
bad=$(git ls-files -z -- '*.cpp' '*.h' '*.cc' '*.c' |
      xargs -0 -r -P "$(nproc)" -n 16 clang-format --dry-run -Werror 2>&1 |
      sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u) || true
if [[ -n "$bad" ]]; then
  echo "check-format: these files differ from .clang-format (run clang-format -i on them):" >&2
  printf '  %s\n' $bad >&2
  exit 1
fi
echo "check-format: $count files in the house style"
