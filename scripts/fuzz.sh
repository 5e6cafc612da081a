#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, ASan, UBSan) and runs each one from its seed
# corpus for BRISEL_FUZZ_SECONDS (default 15, so that all targets together take one to two
# minutes), then prints each target's executions and coverage. Fails on any crash, sanitizer
# report or hang; the reproducer is kept under build/fuzz/tests/fuzz/work/<name>/artifacts.
set -euo pipefail

cd "$(dirname "$0")/.."
readonly SECONDS_PER_TARGET=${BRISEL_FUZZ_SECONDS:-15}
readonly JOBS=${JOBS:-$(nproc)}

cmake --preset fuzz -DBRISEL_FUZZ_SECONDS="$SECONDS_PER_TARGET" >/dev/null
cmake --build --preset fuzz -j "$JOBS"

log=$(mktemp)
trap 'rm -f "$log"' EXIT
set +e
ctest --preset fuzz -V -j "$JOBS" --no-tests=error >"$log" 2>&1
status=$?
set -e

echo "=== fuzz targets (${SECONDS_PER_TARGET} s each)"
grep -oE 'fuzz_[a-z_]+: stat::number_of_executed_units: *[0-9]+; cov: [0-9]+ ft: [0-9]+' "$log" |
  sed -E 's/stat::number_of_executed_units: */executions /' || true
grep -E 'tests passed' "$log" | tail -1 || true
if [ "$status" -ne 0 ]; then
  grep -E '^[0-9]+: +(ERROR|SUMMARY): ' "$log" || true
  echo "FAILED; reproducers:"
  ls -1 build/fuzz/tests/fuzz/work/*/artifacts/* 2>/dev/null || echo "(none written)"
  exit "$status"
fi
