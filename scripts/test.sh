#!/usr/bin/env bash
# Builds everything and runs every test: the native unit tests (plain and with ASan/UBSan),
# a fixed-time run of every fuzz target, and the Wine integration tests of the real DLL in a
# fresh 32-bit prefix.
set -euo pipefail

cd "$(dirname "$0")/.."
readonly ROOT=$PWD
readonly JOBS=${JOBS:-$(nproc)}

"$ROOT/scripts/install-deps.sh"

failures=()
summaries=()

# Runs a command that ends in ctest, shows its output, keeps ctest's summary line and notes
# a failure under the given name.
run_tests() {
  local name=$1 log status
  shift
  log=$(mktemp)
  set +e
  "$@" 2>&1 | tee "$log"
  status=${PIPESTATUS[0]}
  set -e
  local summary
  summary=$(grep -E 'tests passed|No tests were found' "$log" | tail -1 || true)
  summaries+=("$name: ${summary:-no ctest summary (exit status $status)}")
  if [ "$status" -ne 0 ]; then failures+=("$name"); fi
  rm -f "$log"
}

for preset in native native-asan win32; do
  echo "=== configure and build: $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$JOBS"
done

for preset in native native-asan; do
  echo "=== tests: $preset"
  run_tests "$preset" ctest --preset "$preset" -j "$JOBS" --no-tests=error
done

echo "=== fuzz targets"
run_tests fuzz "$ROOT/scripts/fuzz.sh"

# A fresh 32-bit prefix for this run only. The whole Wine session runs under one X display:
# windows (message boxes, dialogs) cannot be created without one.
export WINEPREFIX="$ROOT/build/win32/wine-prefix"
export WINEARCH=win32
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
rm -rf "$WINEPREFIX"

echo "=== tests: win32 (Wine, prefix $WINEPREFIX)"
run_tests win32 xvfb-run -a bash -c '
  set -u
  if ! wineboot -i >/dev/null 2>&1; then echo "wineboot failed"; exit 1; fi
  ctest --preset win32 -j "$1" --no-tests=error
  status=$?
  wineserver -k
  exit $status
' wine-session "$JOBS"

echo
echo "=== summary"
printf '%s\n' "${summaries[@]}"
if [ ${#failures[@]} -ne 0 ]; then
  echo "FAILED: ${failures[*]}"
  exit 1
fi
echo "all tests passed"
