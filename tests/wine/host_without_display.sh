#!/usr/bin/env bash
# tessera-host in a Wine session without a display: a scratch prefix (a copy of the test
# prefix) whose wineserver is started with DISPLAY unset, where no window can be created.
# Every box or dialog that cannot be shown is said so on stderr and the run fails, and a
# rejection's warning is printed all the same.
#   host_without_display.sh BIN_DIRECTORY   (WINEPREFIX: the prefix of the test run)
set -u
bin=$1
source_prefix=${WINEPREFIX:?WINEPREFIX names the test prefix}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/brisel-no-display.XXXXXX")
export WINEPREFIX=$scratch/prefix
cleanup() {
  wineserver -k 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
# The wineserver of a fresh prefix writes its registry files out some seconds after it
# started (every 30 s at most): wait for them.
for _ in $(seq 60); do
  if [ -f "$source_prefix/system.reg" ] && [ -f "$source_prefix/user.reg" ]; then break; fi
  sleep 1
done
# Files linked, not copied; the registry files copied, since the runs below write to them.
cp -al "$source_prefix" "$WINEPREFIX" || exit 1
for registry in "$source_prefix"/*.reg; do
  cp --remove-destination "$registry" "$WINEPREFIX/" || exit 1
done
unset DISPLAY WAYLAND_DISPLAY

key='Software\brisel-no-display'
failures=0
# check EXPECTED_CODE STDERR_PART STDOUT_PART -- ARGUMENTS...: one host run ("" for no part).
check() {
  local code=$1 error_part=$2 output_part=$3
  shift 4
  local output error status=0
  output=$(wine "$bin/tessera-host.exe" --hklm "$key" "$@" 2>"$scratch/stderr") || status=$?
  error=$(cat "$scratch/stderr")
  local fault=""
  if [ "$status" -ne "$code" ]; then fault="exit code $status, not $code"; fi
  if [ -n "$error_part" ] && [[ "$error" != *"$error_part"* ]]; then
    fault="$fault; stderr lacks: $error_part"
  fi
  if [ -n "$output_part" ] && [[ "$output" != *"$output_part"* ]]; then
    fault="$fault; stdout lacks: $output_part"
  fi
  if [ -n "$fault" ]; then
    failures=$((failures + 1))
    printf 'FAILED: tessera-host %s: %s\n--- stdout\n%s\n--- stderr\n%s\n' "$*" "$fault" \
      "$output" "$error"
  else
    printf 'ok: tessera-host %s\n' "$*"
  fi
}

not_shown='could not be shown: no window can be opened'
check 0 "" "installed: base directory" -- install --boards 0,1 --ni-version 2.0
check 0 "" "2 lines added" -- auto
# The configuration dialog of a stored entry, then the add operation's box.
check 9 "the plug-in's dialog $not_shown" "" -- edit intf0
check 9 "the message box \"Found  GPIB\\tGPIB Using NI-488.2 Interfaces Already Configured\" $not_shown" \
  "" -- add
# A stored entry with intf0's ZERN name: its warning box cannot come up, its text is printed.
wine reg add "HKCU\\$key\\SOFTWARE\\Corvane\\Quorra\\CurrentVersion\\Interfaces\\intf5" \
  /v Name /d gpib0 /f >/dev/null 2>&1
wine reg add "HKCU\\$key\\SOFTWARE\\Corvane\\Quorra\\CurrentVersion\\Interfaces\\intf5" \
  /v Interface /d nigpib /f >/dev/null 2>&1
check 4 "the message box \"gpib0 - Name Conflict\" $not_shown" \
  'warning "gpib0 - Name Conflict": "The interface name gpib0 is already being used' \
  -- --answer-boxes validate
check 9 "the message box \"gpib0 - Name Conflict\" $not_shown" "GPIB0      gpib0" -- list

if [ "$failures" -ne 0 ]; then
  echo "$failures host run(s) failed without a display"
  exit 1
fi
