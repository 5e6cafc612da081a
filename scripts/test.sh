#!/usr/bin/env bash
# Builds everything and runs every test: the static checks (formatting, clang-tidy), the
# native unit tests (plain and with ASan/UBSan), a fixed-time run of every fuzz target, the
# checks of the shipped files (two builds give identical DLLs; the release package), and the
# Wine integration tests of the real DLL in a fresh 32-bit prefix and in a fresh 64-bit
# (WoW64) one.
set -euo pipefail

cd "$(dirname "$0")/.."
readonly ROOT=$PWD
readonly JOBS=${JOBS:-$(nproc)}

"$ROOT/scripts/install-deps.sh"

failures=()
summaries=()

# Runs a command, shows its output, keeps its summary line and notes a failure under the
# given name. A ctest run's summary is ctest's own line; any other check's is its last line.
run_logged() {
  local kind=$1 name=$2 log status summary
  shift 2
  log=$(mktemp)
  set +e
  "$@" 2>&1 | tee "$log"
  status=${PIPESTATUS[0]}
  set -e
  if [ "$kind" = ctest ]; then
    summary=$(grep -E 'tests passed|No tests were found' "$log" | tail -1 || true)
    summary=${summary:-no ctest summary (exit status $status)}
  else
    summary=$(tail -1 "$log")
  fi
  summaries+=("$name: $summary")
  if [ "$status" -ne 0 ]; then failures+=("$name"); fi
  rm -f "$log"
}
run_tests() { run_logged ctest "$@"; }
run_check() { run_logged check "$@"; }

for preset in native native-asan win32; do
  echo "=== configure and build: $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$JOBS"
done

echo "=== static checks: formatting, clang-tidy"
run_check lint env JOBS="$JOBS" "$ROOT/scripts/lint.sh"

for preset in native native-asan; do
  echo "=== tests: $preset"
  run_tests "$preset" ctest --preset "$preset" -j "$JOBS" --no-tests=error
done

echo "=== fuzz targets"
run_tests fuzz "$ROOT/scripts/fuzz.sh"

echo "=== reproducible build"
run_check reproducible env JOBS="$JOBS" "$ROOT/scripts/check-reproducible.sh"

echo "=== release package"
run_check package "$ROOT/scripts/package.sh" --no-build

# The Wine tests in a fresh prefix of each kind, for this run only: 32-bit Windows, and a
# 32-bit process on 64-bit Windows, each with Windows' font metrics (scripts/wine-fonts.sh).
# The whole Wine session runs under one X display: windows (message boxes, dialogs) cannot be
# created without one.
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
for arch in win32 win64; do
  export WINEARCH=$arch
  export WINEPREFIX="$ROOT/build/win32/wine-prefix"
  if [ "$arch" = win64 ]; then WINEPREFIX="$ROOT/build/win32/wine64-prefix"; fi
  rm -rf "$WINEPREFIX"
  echo "=== tests: Wine $arch (prefix $WINEPREFIX)"
  run_tests "wine-$arch" xvfb-run -a bash -c '
    set -u
    if ! wineboot -i >/dev/null 2>&1; then echo "wineboot failed"; exit 1; fi
    "$2/scripts/wine-fonts.sh" || exit 1
    ctest --preset win32 -j "$1" --no-tests=error
    status=$?
    wineserver -k
    exit $status
  ' wine-session "$JOBS" "$ROOT"
done

echo
echo "=== summary"
printf '%s\n' "${summaries[@]}"
if [ ${#failures[@]} -ne 0 ]; then
  echo "FAILED: ${failures[*]}"
  exit 1
fi
echo "all tests passed"
