#!/usr/bin/env bash
# Checks that the DLLs are reproducible: builds the committed tree (HEAD) twice, in two fresh
# copies at different paths, and compares brisel32.dll, the companions' DLLs and their debug
# files byte for byte. Only the DLL targets are built, both copies at once.
#
#   scripts/check-reproducible.sh [COMMIT]      (default: HEAD)
#
# JOBS=n sets the parallelism (default: nproc, shared by the two builds); KEEP=1 keeps the
# copies for a look at what differs.
set -euo pipefail

cd "$(dirname "$0")/.."
readonly ROOT=$PWD
readonly COMMIT=${1:-HEAD}
readonly JOBS=${JOBS:-$(nproc)}
readonly HALF=$(( JOBS > 1 ? JOBS / 2 : 1 ))
readonly FILES=(
  brisel32.dll brisel32.dll.debug
  companions/tarnex/tarnex32.dll companions/tarnex/tarnex32.dll.debug
  companions/gpibn32/GPIBN32.DLL companions/gpibn32/GPIBN32.DLL.debug
)

work=$(mktemp -d "${TMPDIR:-/tmp}/brisel-reproducible.XXXXXX")
if [ "${KEEP:-0}" != 1 ]; then trap 'rm -rf "$work"' EXIT; fi

# Two trees whose paths differ in name and length.
readonly TREES=("$work/first/brisel32" "$work/second-copy/elsewhere/src")

build() {
  local tree=$1
  mkdir -p "$tree"
  git -C "$ROOT" archive "$COMMIT" | tar -x -C "$tree"
  (cd "$tree" && cmake --preset win32) >"$tree.log" 2>&1
  cmake --build "$tree/build/win32" -j "$HALF" --target brisel32 tarnex32 gpibn32 >>"$tree.log" 2>&1
}

echo "check-reproducible: building $(git -C "$ROOT" rev-parse --short "$COMMIT") twice in $work"
pids=()
for tree in "${TREES[@]}"; do
  build "$tree" &
  pids+=($!)
done
failed=0
for i in "${!pids[@]}"; do
  if ! wait "${pids[$i]}"; then
    echo "check-reproducible: the build in ${TREES[$i]} failed:" >&2
    tail -20 "${TREES[$i]}.log" >&2
    failed=1
  fi
done
[ "$failed" -eq 0 ] || exit 1

differ=0
for file in "${FILES[@]}"; do
  first="${TREES[0]}/build/win32/$file"
  second="${TREES[1]}/build/win32/$file"
  if cmp -s "$first" "$second"; then
    echo "  same      $(sha256sum "$first" | cut -c1-16)  $file"
  else
    echo "  DIFFERENT $file ($(cmp "$first" "$second" 2>&1 | head -1))"
    differ=1
  fi
done
if [ "$differ" -ne 0 ]; then
  echo "check-reproducible: FAILED: the builds differ (KEEP=1 keeps them)" >&2
  exit 1
fi
echo "check-reproducible: the two builds are byte-identical"
