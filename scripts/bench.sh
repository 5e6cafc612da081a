#!/usr/bin/env bash
# Runs the benchmarks and prints each measure with its budget and whether it holds: the
# native benchmarks on the fakes (preset bench), and the whole-process start-up and memory
# under Wine when the win32 build and wine are available. Exits 1 when a budget fails or a
# figure could not be measured.
#
#   scripts/bench.sh [--native-only] [--report-only] [--update-doc]
#
# --report-only makes the table from the last run's results; --update-doc writes the table
# into docs/performance.md. REPETITIONS (5), MIN_TIME (0.2 s
# per benchmark) and WINE_ROUNDS (5) tune the runs; JOBS the build.
set -euo pipefail

cd "$(dirname "$0")/.."
readonly ROOT=$PWD
readonly JOBS=${JOBS:-$(nproc)}
readonly OUT=$ROOT/build/bench/results
native_only=0
report_only=0
update_doc=0
for argument in "$@"; do
  case $argument in
    --native-only) native_only=1 ;;
    --report-only) report_only=1 ;;
    --update-doc) update_doc=1 ;;
    *) echo "usage: scripts/bench.sh [--native-only] [--report-only] [--update-doc]" >&2; exit 2 ;;
  esac
done

run_benchmarks() {
  # Google Benchmark is needed only here, so it is installed only here.
  if ! dpkg-query -W -f='${Status}' libbenchmark-dev 2>/dev/null | grep -q "install ok installed"; then
    echo "=== installing libbenchmark-dev"
    if [ "$(id -u)" -eq 0 ]; then
      apt-get install -y libbenchmark-dev >/dev/null
    else
      sudo apt-get install -y libbenchmark-dev >/dev/null
    fi
  fi

  mkdir -p "$OUT"
  echo "=== native benchmarks (preset bench)"
  cmake --preset bench >/dev/null
  cmake --build --preset bench -j "$JOBS" >/dev/null
  "$ROOT/build/bench/tests/benchmarks/brisel_benchmarks" \
    --benchmark_repetitions="${REPETITIONS:-5}" \
    --benchmark_min_time="${MIN_TIME:-0.2}" \
    --benchmark_report_aggregates_only=true \
    --benchmark_out="$OUT/native.json" --benchmark_out_format=json | tee "$OUT/native.txt"

  if [ "$native_only" -eq 0 ] && command -v wine >/dev/null && command -v xvfb-run >/dev/null &&
     command -v i686-w64-mingw32-g++-posix >/dev/null; then
    echo "=== Wine benchmarks (preset win32)"
    cmake --preset win32 >/dev/null
    cmake --build --preset win32 -j "$JOBS" --target brisel_bench_wine_runtime >/dev/null
    export WINEPREFIX="$ROOT/build/win32/bench-prefix"
    export WINEARCH=win32
    export WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml="
    rm -rf "$WINEPREFIX"
    xvfb-run -a python3 "$ROOT/tests/benchmarks/run_wine_bench.py" \
      --bin "$ROOT/build/win32/bench-wine" --out "$OUT/wine.json" --rounds "${WINE_ROUNDS:-5}"
    wine_args=(--wine "$OUT/wine.json")
  else
    echo "=== Wine benchmarks skipped (--native-only, or no wine, xvfb-run or mingw-w64)"
  fi
}

wine_args=()
if [ "$report_only" -eq 1 ]; then
  if [ ! -f "$OUT/native.json" ]; then
    echo "bench: no results in $OUT yet; run scripts/bench.sh first" >&2
    exit 1
  fi
  if [ "$native_only" -eq 0 ] && [ -f "$OUT/wine.json" ]; then wine_args=(--wine "$OUT/wine.json"); fi
else
  run_benchmarks
fi

# The report's status is 1 when a budget fails or a figure could not be taken; the table is
# written and shown either way.
report_status=0
python3 "$ROOT/tests/benchmarks/bench_report.py" --native "$OUT/native.json" \
  "${wine_args[@]}" --cores "$(nproc)" >"$OUT/performance.md" || report_status=$?
echo
cat "$OUT/performance.md"

if [ "$update_doc" -eq 1 ]; then
  mkdir -p "$ROOT/docs"
  {
    echo "# Performance"
    echo
    echo "Written by \`scripts/bench.sh --update-doc\`; how each figure is measured is described"
    echo "in [tests/benchmarks/README.md](../tests/benchmarks/README.md)."
    echo
    cat "$OUT/performance.md"
  } >"$ROOT/docs/performance.md.new"
  mv "$ROOT/docs/performance.md.new" "$ROOT/docs/performance.md"
  echo
  echo "wrote docs/performance.md"
fi

if [ "$report_status" -ne 0 ]; then
  echo
  echo "bench: not every budget holds (a figure failed or was not measured)" >&2
fi
exit "$report_status"
