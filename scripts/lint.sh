#!/usr/bin/env bash
# The static checks: every C and C++ file of the tree formatted as .clang-format says
# (clang-format --dry-run --Werror), and clang-tidy over the module's sources as the native
# build and as the Windows build compile them, with the checks of src/.clang-tidy (bug-prone
# code, CERT rules, the static analyser, performance), every finding an error. Configures the
# native and win32 presets when they have not been.
set -euo pipefail

cd "$(dirname "$0")/.."
readonly JOBS=${JOBS:-$(nproc)}
status=0

echo "--- clang-format"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -d '' files < <(git ls-files -z --cached --others --exclude-standard \
    '*.c' '*.cpp' '*.h')
else
  mapfile -d '' files < <(find src companions tests -name '*.c' -o -name '*.cpp' -o -name '*.h' \
    -print0)
fi
if ! printf '%s\0' "${files[@]}" | xargs -0 clang-format --dry-run --Werror; then
  echo "clang-format: files above differ from .clang-format (clang-format -i FILE)"
  status=1
fi

# The module's sources in a build's compile database, one a line.
module_sources() {
  grep -o '"file": *"[^"]*/src/[^"]*\.cpp"' "$1/compile_commands.json" |
    sed 's/^"file": *"//; s/"$//' | sort -u
}

# clang-tidy over the sources of the array `sources` with a build's compile database:
# run_tidy <build dir> <name> [clang-tidy arguments]. Every finding is an error.
tidy_count=0
run_tidy() {
  local build=$1 name=$2
  shift 2
  if [ ${#sources[@]} -eq 0 ]; then
    echo "clang-tidy: no module sources in $build/compile_commands.json"
    status=1
    return
  fi
  local tidy_log tidy_status=0
  tidy_log=$(mktemp)
  printf '%s\n' "${sources[@]}" | xargs -P "$JOBS" -n 4 clang-tidy -p "$build" --quiet "$@" \
    >"$tidy_log" 2>&1 || tidy_status=$?
  if [ "$tidy_status" -ne 0 ] || grep -q -E 'warning:|error:' "$tidy_log"; then
    grep -v -E '^[0-9]+ (warnings?|errors?)( and [0-9]+ errors?)? generated\.$' "$tidy_log" || true
    echo "clang-tidy ($name build): findings above (src/.clang-tidy lists the checks)"
    status=1
  fi
  rm -f "$tidy_log"
  tidy_count=$((tidy_count + ${#sources[@]}))
}

echo "--- clang-tidy, native build"
if [ ! -f build/native/compile_commands.json ]; then cmake --preset native >/dev/null; fi
mapfile -t sources < <(module_sources build/native)
run_tidy build/native native

# The Windows build compiles what the native one does not: platform/win32/, the exports, the
# DLL's entry and runtime. The sources of both builds are not read twice: only
# contract/binary_interface.h tests _WIN32, and those files read it as the DLL does.
# clang-tidy reads them for the mingw compiler's target, with that compiler's C++ library
# headers in place of the host's.
echo "--- clang-tidy, Windows build"
if [ ! -f build/win32/compile_commands.json ]; then cmake --preset win32 >/dev/null; fi
compiler=$(grep -m 1 -o '"command": *"[^ "]*' build/win32/compile_commands.json |
  sed 's/^"command": *"//')
target=$("$compiler" -dumpmachine)
win32_args=(--extra-arg=--target="$target" --extra-arg=-nostdinc++)
while read -r dir; do
  win32_args+=(--extra-arg=-isystem"$dir")
done < <("$compiler" -xc++ -E -v - </dev/null 2>&1 |
  sed -n '/^#include <...> search starts here:/,/^End of search list/p' | grep '/c++' |
  sed 's/^ *//')
mapfile -t sources < <(comm -23 <(module_sources build/win32) <(module_sources build/native))
run_tidy build/win32 win32 "${win32_args[@]}"

if [ "$status" -eq 0 ]; then
  echo "lint: ${#files[@]} files formatted, $tidy_count module sources clean (native and Windows builds)"
fi
exit "$status"
