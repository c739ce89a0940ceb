#!/usr/bin/env bash
# Builds the test programs whose tests use threads under ThreadSanitizer and
# runs those tests: sends across threads, the processes, the path cache, the
# descriptor calls, the screen's wake-up and the per-thread last error.
# With --build-only it builds them and stops. OV_BUILD_JOBS: compile jobs
# (default: the cores).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
if [[ "${1:-}" == "--help" ]]; then
  sed -n '2,6p' "$0" | sed 's/^# \{0,1\}//'
  exit 0
fi
targets=(ov_platform_user_tests ov_platform_fs_tests ov_platform_kernel_tests ov_platform_screen_tests ov_platform_base_tests)
tests='^(MessageTest|PathTest|ProcessTest|HostIoTest|HeadlessScreen|LastError)\.'
jobs=$(nproc)
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "${OV_BUILD_JOBS:-$jobs}" --target "${targets[@]}"
if [[ "${1:-}" == "--build-only" ]]; then
  exit 0
fi
# A race is an error, not a report to read past.
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}" \
  ctest --preset tsan -j "$jobs" --timeout 180 -R "$tests"
