#!/usr/bin/env bash
# Installs the Debian packages the build needs (as root), or names the missing ones.
set -euo pipefail
packages=(cmake g++ make pkg-config libsdl2-dev libpng-dev zlib1g-dev libgtest-dev
          libbenchmark-dev console-setup-linux unifont
          # the readers of the import
          libjpeg62-turbo-dev libtiff-dev libwebp-dev libgif-dev libpoppler-cpp-dev
          libexif-dev libstb-dev
          # the X11 window system
          libx11-dev libxext-dev libxrender-dev libxkbcommon-dev)
if [ "${1:-}" = "--tests" ]; then
  packages+=(clang libclang-rt-dev clang-format
             # window under a virtual display, install checks, the browser build and its test
             xvfb xauth xdotool xclip libxtst-dev desktop-file-utils man-db groff-base dpkg-dev file
             emscripten nodejs chromium)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "Please install these Debian packages first (as root):" >&2
  echo "  apt-get install ${missing[*]}" >&2
  exit 1
fi
