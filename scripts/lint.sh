#!/usr/bin/env bash
# The static checks: every C and C++ file of the tree formatted as .clang-format says
# (clang-format --dry-run --Werror), and clang-tidy over the module's sources on the native
# build with the checks of src/.clang-tidy (bug-prone code, CERT rules, the static analyser,
# performance), every finding an error. Configures the native preset when it has not been.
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

echo "--- clang-tidy"
if [ ! -f build/native/compile_commands.json ]; then cmake --preset native >/dev/null; fi
# The sources the native build compiles under src/: the module's logic.
mapfile -t sources < <(grep -o '"file": *"[^"]*/src/[^"]*\.cpp"' build/native/compile_commands.json |
  sed 's/^"file": *"//; s/"$//' | sort -u)
if [ ${#sources[@]} -eq 0 ]; then
  echo "clang-tidy: no module sources in build/native/compile_commands.json"
  status=1
else
  tidy_log=$(mktemp)
  tidy_status=0
  printf '%s\n' "${sources[@]}" | xargs -P "$JOBS" -n 4 clang-tidy -p build/native --quiet \
    >"$tidy_log" 2>&1 || tidy_status=$?
  if [ "$tidy_status" -ne 0 ] || grep -q -E 'warning:|error:' "$tidy_log"; then
    grep -v -E '^[0-9]+ (warnings?|errors?)( and [0-9]+ errors?)? generated\.$' "$tidy_log" || true
    echo "clang-tidy: findings above (src/.clang-tidy lists the checks)"
    status=1
  fi
  rm -f "$tidy_log"
fi

if [ "$status" -eq 0 ]; then
  echo "lint: ${#files[@]} files formatted, ${#sources[@]} module sources clean"
fi
exit "$status"
