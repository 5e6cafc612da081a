#!/usr/bin/env bash
# The plug-in at work: builds it and its companions for 32-bit Windows, sets up once (and
# reuses afterwards) a Wine prefix of the project's own with a simulated installation, and
# drives the plug-in through tessera-host the way the host utility does: load, validation of
# the stored entries, automatic configuration, the boards found and configured, the
# interface list. With --interactive it opens the host window on the installation instead.
#
# A second run validates the entries the first one made and adds nothing.
set -euo pipefail

usage() {
  cat <<'EOF'
usage: scripts/demo.sh [--fresh] [--interactive]

  --fresh        start over from an empty installation (a new Wine prefix)
  --interactive  use your display: after describing the installation and the plug-in,
                 open the host window (tessera-host window) on the installation, where
                 you add, edit, remove and configure interfaces with the mouse and the
                 keyboard; message boxes wait for you. The demo ends with the window
Headless by default (under xvfb-run when there is no DISPLAY), message boxes answered.

The prefix is .wine/ in the repository; the installation's base directory is C:\Quorra
($WINEPREFIX/drive_c/Quorra) and the host with the plug-in lies in C:\Tessera. Try more by
hand afterwards, for instance:
  WINEPREFIX=$PWD/.wine WINEDEBUG=-all wine 'C:\Tessera\tessera-host.exe' --help
EOF
}

fresh=0
interactive=0
for argument in "$@"; do
  case $argument in
    --fresh) fresh=1 ;;
    --interactive) interactive=1 ;;
    -h | --help) usage; exit 0 ;;
    *) echo "demo: unknown option $argument" >&2; usage >&2; exit 2 ;;
  esac
done

if [ "$interactive" -eq 1 ] && [ -z "${DISPLAY:-}" ]; then
  echo "demo: --interactive needs a display (DISPLAY is not set)" >&2
  exit 2
fi

cd "$(dirname "$0")/.."
readonly ROOT=$PWD
readonly BUILD=$ROOT/build/win32

export WINEPREFIX=$ROOT/.wine
export WINEARCH=win32
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="

# Build first (outside any X server); the re-run under xvfb-run skips it.
if [ -z "${TESSERA_DEMO_BUILT:-}" ]; then
  if [ -x "$ROOT/scripts/install-deps.sh" ]; then "$ROOT/scripts/install-deps.sh"; fi
  echo "=== build (win32 preset)"
  cmake --preset win32 >/dev/null
  cmake --build --preset win32 -j "$(nproc)"
  export TESSERA_DEMO_BUILT=1
fi

# Windows need an X display, for the whole Wine session (wineboot included).
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a "$ROOT/scripts/demo.sh" "$@"
fi

for file in tessera-host.exe brisel32.dll companions/tarnex/tarnex32.dll \
  companions/gpibn32/GPIBN32.DLL; do
  if [ ! -f "$BUILD/$file" ]; then
    echo "demo: $BUILD/$file was not built" >&2
    exit 1
  fi
done

if [ "$fresh" -eq 1 ] && [ -d "$WINEPREFIX" ]; then
  echo "=== --fresh: removing the prefix $WINEPREFIX"
  wineserver -k 2>/dev/null || true
  rm -rf "$WINEPREFIX"
fi
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "=== creating the 32-bit Wine prefix $WINEPREFIX (once)"
  wineboot -i >/dev/null 2>&1
fi
"$ROOT/scripts/wine-fonts.sh"
trap 'wineserver -k 2>/dev/null || true' EXIT

# The host, the plug-in and the simulated NI enumeration library side by side; the host
# keeps a tarnex32.dll beside it to install from. Refreshed on every run.
readonly HOST_DIR=$WINEPREFIX/drive_c/Tessera
readonly PLINTH=$WINEPREFIX/drive_c/Quorra/plinth
mkdir -p "$HOST_DIR"
cp "$BUILD/tessera-host.exe" "$BUILD/brisel32.dll" "$BUILD/companions/gpibn32/GPIBN32.DLL" \
  "$BUILD/companions/tarnex/tarnex32.dll" "$HOST_DIR/"

host() { wine 'C:\Tessera\tessera-host.exe' "$@"; }

# Runs one host command; the demo goes on after a nonzero exit unless the plug-in could not
# be loaded or ended the process.
step() {
  echo
  echo "=== tessera-host $*"
  local status=0
  host "$@" || status=$?
  if [ "$status" -ne 0 ]; then echo "(exit code $status)"; fi
  if [ "$status" -eq 1 ] || [ "$status" -eq 2 ]; then exit "$status"; fi
  return 0
}

if [ ! -f "$PLINTH/plinth.ini" ]; then
  echo
  echo "=== setting up the simulated installation (once): boards 0 and 1, NI-488.2 2.1"
  host install --base 'C:\Quorra' --boards 0,1 --ni-version 2.1
else
  cp "$BUILD/companions/tarnex/tarnex32.dll" "$PLINTH/"
fi
step installation

boxes=(--answer-boxes)
if [ "$interactive" -eq 1 ]; then boxes=(); fi

step ${boxes[@]+"${boxes[@]}"} describe

if [ "$interactive" -eq 1 ]; then
  cat <<'EOF'

The host window opens on the simulated installation (boards 0 and 1). It validates the
stored entries first: a warning for an entry it rejects waits for you over the window.
  Add...          Ins          the plug-in's board selection and configuration dialogs
  Edit...         Enter, F2    the configuration dialog on the selected interface
                               (or double-click a row); on a rejected (grey) entry too:
                               accepted with its new values, it is configured from then on
  Remove          Del          asks first, then deletes the selected entry, rejected or not
  Configure all   Ctrl+U       an entry with defaults for every board without one
  Boards...       Ctrl+B       the boards found and configured
The status bar says what the last command did; the terminal shows each line the plug-in
hands to the host. Close the window to end the demo.
EOF
  step window
  exit 0
fi

step ${boxes[@]+"${boxes[@]}"} validate
step ${boxes[@]+"${boxes[@]}"} auto
step ${boxes[@]+"${boxes[@]}"} boards
step ${boxes[@]+"${boxes[@]}"} list
