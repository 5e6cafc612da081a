#!/usr/bin/env bash
# Makes the release package build/package/brisel32-<version>-win32.zip: brisel32.dll, its
# debug file, INSTALL.txt (where the file goes, administrator rights, 64-bit Windows, what it
# needs, upgrading, uninstalling, checking), LICENSE.txt and SHA256SUMS, in a folder
# brisel32-<version>-win32, and beside the zip its sum, brisel32-<version>-win32.zip.sha256.
# The version is the CMake project version, the one the DLL's version information carries.
# Then checks the package: its files, their sums, CR LF line ends, INSTALL.txt's sections.
#
#   scripts/package.sh [--no-build] [--build DIR] [--out DIR]
#
#   --no-build   package the Windows build as it is
#   --build DIR  the Windows build directory (default: build/win32)
#   --out DIR    where the zip file goes (default: build/package)
set -euo pipefail

cd "$(dirname "$0")/.."
readonly ROOT=$PWD
build_dir=$ROOT/build/win32
out=$ROOT/build/package
build=1
while [ $# -gt 0 ]; do
  case $1 in
    --no-build) build=0 ;;
    --build) build_dir=${2:?--build needs a directory}; shift ;;
    --out) out=${2:?--out needs a directory}; shift ;;
    -h | --help) sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "package: unknown option $1" >&2; exit 2 ;;
  esac
  shift
done

if [ "$build" -eq 1 ]; then
  cmake --preset win32 >/dev/null
  cmake --build --preset win32 -j "${JOBS:-$(nproc)}" --target brisel32
fi
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build_dir/CMakeCache.txt")
if [ -z "$version" ]; then
  echo "package: no project version in $build_dir/CMakeCache.txt (configure first)" >&2
  exit 1
fi
for file in brisel32.dll brisel32.dll.debug; do
  if [ ! -f "$build_dir/$file" ]; then
    echo "package: $build_dir/$file is missing (build first)" >&2
    exit 1
  fi
done

readonly NAME=brisel32-$version-win32
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir "$stage/$NAME"
cp "$build_dir/brisel32.dll" "$build_dir/brisel32.dll.debug" "$stage/$NAME/"

# Texts for Windows readers: CRLF line ends.
crlf() { sed 's/$/\r/'; }
crlf <"$ROOT/LICENSE" >"$stage/$NAME/LICENSE.txt"
crlf >"$stage/$NAME/INSTALL.txt" <<TEXT
brisel32 $version: the "GPIB Using NI-488.2" interface plug-in for Tessera
=======================================================================

Where the file goes
-------------------
Copy brisel32.dll into the folder of the Tessera program, the interface configuration
utility of the Quorra instrument I/O suite: Tessera loads its interface plug-ins from its
own folder. Restart Tessera; the interface type "GPIB Using NI-488.2" then appears
among those it can add.

brisel32.dll.debug holds the DLL's debug information. The DLL does not need it; keep it
beside the DLL (same folder, same name) when a debugger should find it.

Administrator rights
--------------------
Copying into Tessera's folder under Program Files needs an administrator. Start Tessera
once as an administrator afterwards ("Run as administrator"): on its first start the
plug-in writes the suite's default names (MfgName Corvane, KeyName Quorra) under
HKEY_LOCAL_MACHINE\SOFTWARE\Corvane\Quorra when the suite has not stored them, so that
every part of the suite finds the same settings. Without the right to write there, the
defaults serve for that session only and the plug-in works as before. The interface
entries themselves are stored under HKEY_LOCAL_MACHINE too: adding, editing or deleting an
interface also needs Tessera run as an administrator.

On 64-bit Windows
-----------------
Tessera and the plug-in are 32-bit programs:
- Tessera is installed under C:\Program Files (x86); brisel32.dll goes into that folder,
  beside Tessera's program file.
- The 32-bit libraries of the system, NI-488.2's GPIBN32.DLL among them, are in
  C:\Windows\SysWOW64, which 32-bit programs see as their system folder (System32).
  brisel32.dll does not go there.
- 32-bit programs see their own view of HKEY_LOCAL_MACHINE\SOFTWARE: the suite's settings,
  the defaults above and the interface entries are under
  HKEY_LOCAL_MACHINE\SOFTWARE\WOW6432Node\Corvane\Quorra. To look at them: regedit,
  or  reg query HKLM\SOFTWARE\Corvane\Quorra /s /reg:32

What it needs
-------------
- The Quorra suite, installed: its configuration utility library tarnex32.dll in the plinth
  folder under the suite's base directory (the suite's installer puts it there). Without it
  the plug-in ends Tessera at start with "Unable to load tarnex dll".
- The National Instruments NI-488.2 software, version 1.5 or later, with at least one NI
  GPIB board. Without a board found (reported by NI-488.2's GPIBN32.DLL or declared in the
  suite's plinth.ini) the plug-in does not load.
- Windows 7 SP1 or later, 32-bit or 64-bit (it runs in the 32-bit Tessera process). It
  needs no runtime of its own: it uses only libraries that come with Windows.

Upgrading
---------
Close Tessera (it holds the DLL while it runs), replace brisel32.dll and
brisel32.dll.debug with the new ones, and start Tessera again. The configured interfaces
are kept: they live in the suite's store, not in the DLL.

Uninstalling
------------
Remove the interfaces of this type in Tessera first if they should go too (the DLL is what
deletes them). Then close Tessera and delete brisel32.dll and brisel32.dll.debug from its
folder. The suite's names under HKEY_LOCAL_MACHINE belong to the suite and stay.

Checking the installation
-------------------------
1. The files: SHA256SUMS lists the SHA-256 sum of every other file of this package, and
   the file beside the zip (brisel32-$version-win32.zip.sha256) the sum of the zip. On
   Windows compare them with
     certutil -hashfile brisel32.dll SHA256
   (or in PowerShell: Get-FileHash brisel32.dll); elsewhere: sha256sum -c SHA256SUMS
2. The version: the DLL's Properties, Details tab, show file version $version.
3. The plug-in: start Tessera; "GPIB Using NI-488.2" is among the interface types it can
   add, and the stored interfaces of this type are listed. A warning for a stored entry
   says what is wrong with it.

License
-------
MIT; see LICENSE.txt.
TEXT
# The sums, a text for Windows readers too; sha256sum -c reads it so.
(cd "$stage/$NAME" && sha256sum brisel32.dll brisel32.dll.debug INSTALL.txt LICENSE.txt |
  crlf >SHA256SUMS)

# Fixed times and order: the same files give the same zip.
mkdir -p "$out"
readonly ZIP=$out/$NAME.zip
rm -f "$ZIP"
(cd "$stage" && cmake -E tar cf "$ZIP" --format=zip --mtime="2026-01-01 00:00:00 UTC" \
  "$NAME/brisel32.dll" "$NAME/brisel32.dll.debug" "$NAME/INSTALL.txt" "$NAME/LICENSE.txt" \
  "$NAME/SHA256SUMS")
# The zip's own sum beside it, for checking the download before unpacking it.
(cd "$out" && sha256sum "$NAME.zip" | crlf >"$NAME.zip.sha256")

# The check: unpacked elsewhere, the package holds exactly these files and their sums hold.
check=$stage/check
mkdir "$check"
(cd "$check" && cmake -E tar xf "$ZIP")
listed=$(cd "$check/$NAME" && ls | LC_ALL=C sort | tr '\n' ' ')
if [ "$listed" != "INSTALL.txt LICENSE.txt SHA256SUMS brisel32.dll brisel32.dll.debug " ]; then
  echo "package: unexpected contents: $listed" >&2
  exit 1
fi
(cd "$check/$NAME" && sha256sum --quiet -c SHA256SUMS)
(cd "$out" && sha256sum --quiet -c "$NAME.zip.sha256")
cmp -s "$check/$NAME/brisel32.dll" "$build_dir/brisel32.dll"
# Every text ends each line with CR LF, the sums included.
for text in INSTALL.txt LICENSE.txt SHA256SUMS; do
  if grep -q $'[^\r]$' "$check/$NAME/$text" || [ -n "$(tail -c1 "$check/$NAME/$text" | tr -d '\n')" ]; then
    echo "package: $text has a line that does not end with CR LF" >&2
    exit 1
  fi
done
# What an administrator needs to know is there.
for section in "Where the file goes" "Administrator rights" "On 64-bit Windows" "What it needs" \
  "Upgrading" "Uninstalling" "Checking the installation"; do
  if ! grep -qx "$section"$'\r' "$check/$NAME/INSTALL.txt"; then
    echo "package: INSTALL.txt has no section \"$section\"" >&2
    exit 1
  fi
done
echo "package: $ZIP ($(stat -c %s "$ZIP") bytes, brisel32.dll $(stat -c %s "$build_dir/brisel32.dll") bytes)"
