#!/usr/bin/env bash
# Builds every libFuzzer target (made with ov_fuzzer) under clang with the
# sanitizers and runs each for a bounded time over its seeds. Fails on a crash.
# FUZZ_SECONDS sets the time per target (default 20).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
seconds=${FUZZ_SECONDS:-20}
build=build/fuzz
jobs=$(( $(nproc) < 8 ? $(nproc) : 8 ))

# Warnings are the asan build's gate; clang's extra ones must not stop fuzzing.
CI=false cmake --preset fuzz >/dev/null
mapfile -t targets < <(ninja -C "$build" -t targets all | sed -n 's/^\(fuzz_[A-Za-z0-9_]*\): phony$/\1/p' | sort -u)
if [[ ${#targets[@]} -eq 0 ]]; then
  echo "fuzz: no fuzz targets"
  exit 0
fi
cmake --build --preset fuzz -j "$jobs" --target "${targets[@]}"

failed=()
for target in "${targets[@]}"; do
  exe=$(find "$PWD/$build" -type f -name "$target" -perm -u+x | head -n 1)
  if [[ -z "$exe" ]]; then
    echo "fuzz: $target was not built" >&2
    failed+=("$target")
    continue
  fi
  work=$(mktemp -d)
  seeds="$(dirname "$exe")/${target}_seeds"
  if [[ -d "$seeds" ]]; then cp -r "$seeds/." "$work/"; fi
  echo "== fuzz $target (${seconds}s, $(ls "$work" | wc -l) seeds)"
  if ! (cd "$work" && "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
          -artifact_prefix="$work/" "$work" > "$work.log" 2>&1); then
    echo "fuzz: $target failed; the input and log are kept in $work and $work.log" >&2
    tail -n 40 "$work.log" >&2
    failed+=("$target")
    continue
  fi
  grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$work.log" || true
  rm -rf "$work" "$work.log"
done
if [[ ${#failed[@]} -gt 0 ]]; then
  echo "fuzz: failed: ${failed[*]}" >&2
  exit 1
fi
echo "fuzz: all ${#targets[@]} targets ran clean"
