#!/usr/bin/env bash
# Makes the release package build/package/brisel32-<version>-win32.zip: brisel32.dll, its
# debug file, INSTALL.txt (where the file goes, what it needs), LICENSE.txt and SHA256SUMS,
# in a folder brisel32-<version>-win32. The version is the CMake project version, the one
# the DLL's version information carries. Then checks the package: its files, their sums.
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
    -h | --help) sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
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

Checking the files
------------------
SHA256SUMS lists the SHA-256 sum of every other file of this package. On Windows:
  certutil -hashfile brisel32.dll SHA256
elsewhere: sha256sum -c SHA256SUMS

License
-------
MIT; see LICENSE.txt.
TEXT
(cd "$stage/$NAME" && sha256sum brisel32.dll brisel32.dll.debug INSTALL.txt LICENSE.txt >SHA256SUMS)

# Fixed times and order: the same files give the same zip.
mkdir -p "$out"
readonly ZIP=$out/$NAME.zip
rm -f "$ZIP"
(cd "$stage" && cmake -E tar cf "$ZIP" --format=zip --mtime="2026-01-01 00:00:00 UTC" \
  "$NAME/brisel32.dll" "$NAME/brisel32.dll.debug" "$NAME/INSTALL.txt" "$NAME/LICENSE.txt" \
  "$NAME/SHA256SUMS")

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
cmp -s "$check/$NAME/brisel32.dll" "$build_dir/brisel32.dll"
echo "package: $ZIP ($(stat -c %s "$ZIP") bytes, brisel32.dll $(stat -c %s "$build_dir/brisel32.dll") bytes)"
