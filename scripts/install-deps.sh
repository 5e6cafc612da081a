#!/usr/bin/env bash
# Installs what the build, the tests and the demo need on a Debian machine, and nothing that
# is already there. Safe to run again and again. INSTALL_DEPS_DRY_RUN=1 only shows what it
# would run.
set -euo pipefail

# Debian packages, each with a command that shows it is already usable (or "-" to rely on
# the package database alone).
readonly PACKAGES=(
  "cmake:cmake"
  "make:make"
  "g++:g++"
  "googletest:-"
  "libgtest-dev:-"
  "mingw-w64:-"
  "g++-mingw-w64-i686-posix:i686-w64-mingw32-g++-posix"
  "gcc-mingw-w64-i686-posix:i686-w64-mingw32-gcc-posix"
  "wine:wine"
  "wine32:i386:-"
  "wine64:-"
  "fonts-wine:-"
  "locales:-"
  "xvfb:xvfb-run"
  "xauth:xauth"
  "clang:clang"
  "libclang-rt-dev:-"
  "clang-format:clang-format"
  "clang-tidy:clang-tidy"
  "imagemagick:identify"
)

as_root() {
  if [ "${INSTALL_DEPS_DRY_RUN:-0}" = 1 ]; then
    echo "would run: $*"
  elif [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null 2>&1; then
    sudo "$@"
  else
    echo "install-deps: need root (or sudo) to run: $*" >&2
    exit 1
  fi
}

package_installed() {
  local status
  status=$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null) || return 1
  [ "$status" = "install ok installed" ]
}

missing=()
for entry in "${PACKAGES[@]}"; do
  command_name=${entry##*:}
  package=${entry%:*}
  if package_installed "$package"; then continue; fi
  if [ "$command_name" != "-" ] && command -v "$command_name" >/dev/null 2>&1 &&
     [ "$package" != "wine" ]; then
    continue  # provided some other way (a newer package, a local build)
  fi
  missing+=("$package")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: everything is installed"
  exit 0
fi

# wine32 is an i386 package: the architecture has to be known before the package lists
# are fetched.
for package in "${missing[@]}"; do
  if [[ $package == *:i386 ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    echo "install-deps: adding the i386 architecture"
    as_root dpkg --add-architecture i386
    break
  fi
done

echo "install-deps: installing ${missing[*]}"
as_root apt-get update
as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
