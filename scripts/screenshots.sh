#!/usr/bin/env bash
# The pictures of docs/images: the plug-in's dialogs and message boxes, and the host window,
# as their users see them, taken under Xvfb by tessera-shots in a scratch installation of
# their own, then converted to PNG. One command regenerates them all: scripts/screenshots.sh
set -euo pipefail

usage() {
  cat <<'EOF'
usage: scripts/screenshots.sh [--out DIR] [--no-build] [--check] [--here] [--build DIR]

  --out DIR    where the PNG files go (default: docs/images)
  --no-build   use the Windows build as it is, without building first
  --check      check afterwards that every picture is a PNG of the size of its window
               and not blank; exit code 1 when one is not
  --here       use the current display and WINEPREFIX, 32-bit or 64-bit (inside a running
               Wine session, as the Wine tests do); without it the pictures are taken on a private Xvfb
               screen (1024x768, 24 bits) in the prefix build/win32/shots-prefix
  --build DIR  the Windows build directory (default: build/win32)
Needs ImageMagick (convert, identify); exit code 77 when it is missing.
EOF
}

cd "$(dirname "$0")/.."
readonly ROOT=$PWD
out=$ROOT/docs/images
build_dir=$ROOT/build/win32
build=1
check=0
here=0
while [ $# -gt 0 ]; do
  case $1 in
    --out) out=${2:?--out needs a directory}; shift ;;
    --build) build_dir=${2:?--build needs a directory}; shift ;;
    --no-build) build=0 ;;
    --check) check=1 ;;
    --here) here=1 ;;
    -h | --help) usage; exit 0 ;;
    *) echo "screenshots: unknown option $1" >&2; usage >&2; exit 2 ;;
  esac
  shift
done
mkdir -p "$out"
out=$(cd "$out" && pwd)

for tool in convert identify; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "screenshots: ImageMagick's $tool is missing (scripts/install-deps.sh installs it)" >&2
    exit 77
  fi
done

export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

# Without --here: build, then run again on a private Xvfb screen in a prefix of our own.
own_session=0
if [ "$here" -eq 0 ]; then
  if [ -z "${SCREENSHOTS_ON_XVFB:-}" ]; then
    if [ "$build" -eq 1 ]; then
      if [ -x "$ROOT/scripts/install-deps.sh" ]; then "$ROOT/scripts/install-deps.sh"; fi
      echo "=== build (win32 preset)"
      cmake --preset win32 >/dev/null
      cmake --build --preset win32 -j "$(nproc)"
    fi
    again=(--no-build --out "$out" --build "$build_dir")
    if [ "$check" -eq 1 ]; then again+=(--check); fi
    # A screen of a fixed size and depth without a window manager: the same pictures
    # wherever they are taken.
    SCREENSHOTS_ON_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24" \
      "$ROOT/scripts/screenshots.sh" "${again[@]}"
  fi
  own_session=1
  export WINEPREFIX=$build_dir/shots-prefix WINEARCH=win32
elif [ -z "${WINEPREFIX:-}" ] || [ -z "${DISPLAY:-}" ]; then
  echo "screenshots: --here needs WINEPREFIX and DISPLAY of a running Wine session" >&2
  exit 2
fi

readonly HOSTLESS_TARNEX=tests/wine/bin/broken-tarnex/hostless/tarnex32.dll
for file in tessera-host.exe tessera-shots.exe brisel32.dll companions/tarnex/tarnex32.dll \
  companions/gpibn32/GPIBN32.DLL "$HOSTLESS_TARNEX"; do
  if [ ! -f "$build_dir/$file" ]; then
    echo "screenshots: $build_dir/$file was not built" >&2
    exit 1
  fi
done

if [ "$own_session" -eq 1 ] && [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "=== creating the 32-bit Wine prefix $WINEPREFIX (once)"
  wineboot -i >/dev/null 2>&1
fi
# Windows' font metrics, as every prefix of the project has them (a test prefix already has).
"$ROOT/scripts/wine-fonts.sh"

# A scratch installation: the host's folder and the suite's base directories inside the
# prefix, and one private HKEY_LOCAL_MACHINE per installation under HKCU (--hklm).
# A fixed name: the no-boards picture shows the host's folder, and the same run must give the
# same files. One run at a time per prefix; a folder left by a run that was killed goes by hand.
readonly TAG=brisel-shots
readonly SCRATCH=$WINEPREFIX/drive_c/$TAG
if ! mkdir "$SCRATCH" 2>/dev/null; then
  echo "screenshots: $SCRATCH exists: another run uses this prefix (or remove it)" >&2
  exit 1
fi
readonly REGISTRY="Software\\$TAG"
# The DPI that programs started from now on run at, and the prefix's own setting, put back
# at the end.
readonly DPI_KEY='HKCU\Control Panel\Desktop'
saved_dpi=$(wine reg query "$DPI_KEY" /v LogPixels 2>/dev/null | tr -d '\r' |
  awk '$1 == "LogPixels" { print $3 }' || true)
set_dpi() { wine reg add "$DPI_KEY" /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null; }
restore_dpi() {
  if [ -n "$saved_dpi" ]; then
    set_dpi "$((saved_dpi))" 2>/dev/null || true
  else
    wine reg delete "$DPI_KEY" /v LogPixels /f >/dev/null 2>&1 || true
  fi
}
cleanup() {
  restore_dpi
  wine reg delete "HKCU\\$REGISTRY" /f >/dev/null 2>&1 || true
  rm -rf "$SCRATCH"
  if [ "$own_session" -eq 1 ]; then wineserver -k 2>/dev/null || true; fi
}
trap cleanup EXIT
mkdir -p "$SCRATCH/host" "$SCRATCH/pictures"
cp "$build_dir/tessera-host.exe" "$build_dir/tessera-shots.exe" "$build_dir/brisel32.dll" \
  "$build_dir/companions/tarnex/tarnex32.dll" "$build_dir/companions/gpibn32/GPIBN32.DLL" \
  "$SCRATCH/host/"
readonly PICTURES="C:\\$TAG\\pictures"

# Every picture but the last at Windows' default 96 DPI, whatever the prefix says.
set_dpi 96

# Wine draws the windows' frames itself (captions, borders) when no window manager does.
wine reg add 'HKCU\Software\Wine\AppDefaults\tessera-shots.exe\X11 Driver' /v Decorated \
  /d N /f >/dev/null

# tessera-host with the private installation named by $1.
host() {
  local installation=$1
  shift
  wine "C:\\$TAG\\host\\tessera-host.exe" --hklm "$REGISTRY\\$installation" "$@"
}
install() {
  local installation=$1
  shift
  host "$installation" install --base "C:\\$TAG\\$installation" "$@" >/dev/null
}
manifest=$SCRATCH/manifest
: >"$manifest"
# tessera-shots on the private installation $1, scene $2 (and its arguments), its pictures
# into $PICTURES; SHOTS_SUFFIX, when set, goes into the name of each picture taken;
# SHOTS_EXIT, the exit code the scene ends with (0 unless set).
shots() {
  local installation=$1
  shift
  echo "=== tessera-shots $*"
  local status=0 log=$SCRATCH/shots.log into=$PICTURES
  if [ -n "${SHOTS_SUFFIX:-}" ]; then
    into="$PICTURES\\$SHOTS_SUFFIX"
    mkdir -p "$SCRATCH/pictures/$SHOTS_SUFFIX"
  fi
  wine "C:\\$TAG\\host\\tessera-shots.exe" --hklm "$REGISTRY\\$installation" "$1" "$into" \
    "${@:2}" >"$log" || status=$?
  local word name size
  tr -d '\r' <"$log" | grep '^picture' | while read -r word name size; do
    if [ -n "${SHOTS_SUFFIX:-}" ]; then
      mv "$SCRATCH/pictures/$SHOTS_SUFFIX/$name" "$SCRATCH/pictures/${name%.bmp}-$SHOTS_SUFFIX.bmp"
      name=${name%.bmp}-$SHOTS_SUFFIX.bmp
    fi
    echo "$word $name $size"
  done | tee -a "$manifest" || true
  if [ "$status" -ne "${SHOTS_EXIT:-0}" ]; then
    echo "screenshots: tessera-shots $1 failed (exit code $status):" >&2
    cat "$log" >&2
    exit 1
  fi
}

# Four boards, gpib0 configured on board 0, boards 1 to 3 free: the board selection lists
# three boards, and gpib0 is a name in use.
install bench --boards 0,1,2,3
host bench --answer-boxes auto >/dev/null
for key in intf1 intf2 intf3; do host bench delete "$key" >/dev/null; done
shots bench add
shots bench edit intf0
# An entry without a logical unit, as another program could leave it in the store.
entry="HKCU\\$REGISTRY\\bench\\SOFTWARE\\Corvane\\Quorra\\CurrentVersion\\Interfaces\\intf2"
wine reg add "$entry" /v Name /d bench2 /f >/dev/null
wine reg add "$entry" /v Interface /d nigpib /f >/dev/null
shots bench validate

# Three boards, each with its entry; then the second entry is moved to board 0, which the
# first holds, and the third to board 7, which is not there.
install boards --boards 0,1,2
host boards --answer-boxes auto >/dev/null
entries="HKCU\\$REGISTRY\\boards\\SOFTWARE\\Corvane\\Quorra\\CurrentVersion\\Interfaces"
wine reg add "$entries\\intf1" /v BoardNumber /d 0 /f >/dev/null
wine reg add "$entries\\intf2" /v BoardNumber /d 7 /f >/dev/null
shots boards board-warnings

# Without the configuration utility library the plug-in shows its fatal box and ends the
# process.
install fatal --boards 0
rm "$SCRATCH/fatal/plinth/tarnex32.dll"
SHOTS_EXIT=1 shots fatal fatal

install old-ni --boards 0 --ni-version 1.4
shots old-ni ni-version

install full --boards 0,1
host full --answer-boxes auto >/dev/null
shots full all-configured

# No board at all: the plug-in refuses to load, and the host window says why.
install none --boards none
shots none no-boards

# The host window: two configured interfaces and a third entry rejected for its name.
install window --boards 0,1
host window --answer-boxes auto >/dev/null
entry="HKCU\\$REGISTRY\\window\\SOFTWARE\\Corvane\\Quorra\\CurrentVersion\\Interfaces\\intf5"
wine reg add "$entry" /v Name /d gpib0 /f >/dev/null
wine reg add "$entry" /v Interface /d nigpib /f >/dev/null
shots window window

# A configuration utility library that binds but keeps no store the host can read (the Wine
# tests' own): the plug-in loads, the host cannot list the entries.
cp "$build_dir/$HOSTLESS_TARNEX" "$SCRATCH/hostless-tarnex32.dll"
install store --boards 0,1 --tarnex "C:\\$TAG\\hostless-tarnex32.dll"
shots store store-unreachable

# The configuration dialog at 144 DPI (150 %), as a high-DPI desktop shows it: the same
# installation as the first pictures, anew; only the dialog's own picture is kept.
install bench-144dpi --boards 0,1,2,3
host bench-144dpi --answer-boxes auto >/dev/null
for key in intf1 intf2 intf3; do host bench-144dpi delete "$key" >/dev/null; done
set_dpi 144
SHOTS_SUFFIX=144dpi shots bench-144dpi add
restore_dpi
sed -i -e '/^picture board-selection-144dpi\.bmp /d' -e '/^picture commit-refusal-144dpi\.bmp /d' \
  "$manifest"

echo "=== PNG files in $out"
failures=0
while read -r word name size; do
  [ "$word" = picture ] || continue
  png=$out/${name%.bmp}.png
  # No time stamps in the files: a picture that did not change stays the same file.
  convert "$SCRATCH/pictures/$name" -strip -define png:exclude-chunks=date,time "$png"
  echo "$png ($size)"
  if [ "$check" -eq 1 ]; then
    shown=$(identify -format '%wx%h' "$png" 2>/dev/null || echo unreadable)
    deviation=$(convert "$png" -colorspace Gray -format '%[fx:standard_deviation]' info: \
      2>/dev/null || echo 0)
    if [ ! -s "$png" ]; then
      echo "  FAILED: empty file" >&2; failures=$((failures + 1))
    elif [ "$shown" != "$size" ]; then
      echo "  FAILED: the PNG is $shown, the window $size" >&2; failures=$((failures + 1))
    elif [ "$deviation" = 0 ]; then
      echo "  FAILED: the picture is blank" >&2; failures=$((failures + 1))
    fi
  fi
done <"$manifest"

expected=(board-selection config-new commit-refusal config-existing help validation-warning
  board-already-configured board-not-found fatal-error ni-version all-configured no-boards
  host-window boards remove-question store-unreachable config-new-144dpi)
for name in "${expected[@]}"; do
  if ! grep -q "^picture $name.bmp " "$manifest"; then
    echo "screenshots: no picture $name was taken" >&2
    failures=$((failures + 1))
  fi
done
if [ "$failures" -ne 0 ]; then
  echo "screenshots: $failures check(s) failed" >&2
  exit 1
fi
if [ "$check" -eq 1 ]; then echo "screenshots: every picture checked"; fi
