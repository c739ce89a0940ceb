#!/usr/bin/env bash
# Builds every libFuzzer target (made with ov_fuzzer) under clang with the
# sanitizers and runs each for a bounded time over its seeds, a few at a time.
# Fails on a crash; the finding and the log are kept in build/fuzz/findings/.
# With --build-only it builds the targets and stops (test.sh does that beside
# the other tests).
#   FUZZ_SECONDS  time per target (default 15)
#   FUZZ_JOBS     targets run at once (default 4)
#   FUZZ_TARGETS  space-separated names to run only those
#   OV_BUILD_JOBS compile jobs (default: the cores, at most 8)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
if [[ "${1:-}" == "--help" ]]; then
  sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'
  exit 0
fi
seconds=${FUZZ_SECONDS:-15}
parallel=${FUZZ_JOBS:-4}
build=build/fuzz
findings=$build/findings
jobs=${OV_BUILD_JOBS:-$(( $(nproc) < 8 ? $(nproc) : 8 ))}

# Warnings are the asan build's gate; clang's extra ones must not stop fuzzing.
CI=false cmake --preset fuzz >/dev/null
if [[ -n "${FUZZ_TARGETS:-}" ]]; then
  read -r -a targets <<< "$FUZZ_TARGETS"
else
  mapfile -t targets < <(ninja -C "$build" -t targets all | sed -n 's/^\(fuzz_[A-Za-z0-9_]*\): phony$/\1/p' | sort -u)
fi
if [[ ${#targets[@]} -eq 0 ]]; then
  echo "fuzz: no fuzz targets"
  exit 0
fi
cmake --build --preset fuzz -j "$jobs" --target "${targets[@]}"
if [[ "${1:-}" == "--build-only" ]]; then
  exit 0
fi

# Every run works in a folder of this run, which is removed at the end: the
# fuzzers' own temporary files go there too (TMPDIR), even when one crashes.
run=$(mktemp -d "${TMPDIR:-/tmp}/ov-fuzz-XXXXXX")
trap 'rm -rf "$run"' EXIT
rm -rf "$findings"

# fuzz_one TARGET: runs it; leaves TARGET.ok or TARGET.failed in $run.
fuzz_one() {
  local target=$1 exe seeds work
  exe=$(find "$PWD/$build" -type f -name "$target" -perm -u+x | head -n 1)
  work=$run/$target
  mkdir -p "$work/corpus" "$work/tmp"
  if [[ -z "$exe" ]]; then
    echo "$target was not built" > "$work/log"
    touch "$run/$target.failed"
    return
  fi
  seeds="$(dirname "$exe")/${target}_seeds"
  if [[ -d "$seeds" ]]; then cp -r "$seeds/." "$work/corpus/"; fi
  ls "$work/corpus" | wc -l > "$work/seeds"
  if (cd "$work/tmp" && TMPDIR="$work/tmp" "$exe" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$work/" "$work/corpus" \
        > "$work/log" 2>&1); then
    touch "$run/$target.ok"
  else
    touch "$run/$target.failed"
  fi
}

running=0
for target in "${targets[@]}"; do
  fuzz_one "$target" &
  running=$((running + 1))
  if (( running >= parallel )); then
    wait -n || true
    running=$((running - 1))
  fi
done
wait || true

failed=()
for target in "${targets[@]}"; do
  work=$run/$target
  if [[ -e "$run/$target.ok" ]]; then
    printf '== fuzz %s (%ss, %s seeds): %s\n' "$target" "$seconds" "$(cat "$work/seeds")" \
      "$(grep -E 'stat::number_of_executed_units|stat::peak_rss_mb' "$work/log" | tr -s ' \n' ' ')"
    continue
  fi
  failed+=("$target")
  mkdir -p "$findings/$target"
  find "$work" -maxdepth 1 -type f -exec cp {} "$findings/$target/" \;
  echo "fuzz: $target failed; the input and log are kept in $findings/$target" >&2
  tail -n 40 "$work/log" >&2
done
if [[ ${#failed[@]} -gt 0 ]]; then
  echo "fuzz: failed: ${failed[*]}" >&2
  exit 1
fi
echo "fuzz: all ${#targets[@]} targets ran clean"
