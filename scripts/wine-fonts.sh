#!/usr/bin/env bash
# Gives a Wine prefix Windows-like font metrics: copies the raster and TrueType fonts of
# Debian's fonts-wine (MS Sans Serif among them) into the prefix's C:\windows\Fonts. Without
# them Wine maps the dialogs' "MS Sans Serif" to a wider font, and text wraps and clips where
# Windows' does not. Run it once the prefix exists (after wineboot); running it again
# changes nothing. The prefix is $WINEPREFIX, or the directory given.
#
#   scripts/wine-fonts.sh [PREFIX]
set -euo pipefail

readonly SOURCE=/usr/share/wine/fonts
prefix=${1:-${WINEPREFIX:-}}
if [ -z "$prefix" ]; then
  echo "wine-fonts: no prefix (give one, or set WINEPREFIX)" >&2
  exit 2
fi
if [ ! -d "$prefix/drive_c/windows" ]; then
  echo "wine-fonts: $prefix is not a Wine prefix yet (run wineboot first)" >&2
  exit 2
fi
shopt -s nullglob
fonts=("$SOURCE"/*.fon "$SOURCE"/*.ttf)
if [ ${#fonts[@]} -eq 0 ]; then
  echo "wine-fonts: no fonts in $SOURCE: install fonts-wine (scripts/install-deps.sh does)" >&2
  exit 1
fi
mkdir -p "$prefix/drive_c/windows/Fonts"
cp -u "${fonts[@]}" "$prefix/drive_c/windows/Fonts/"
