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
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
  else
    echo "Please install these Debian packages first (as root):" >&2
    echo "  apt-get install ${missing[*]}" >&2
    exit 1
  fi
fi
[ "${1:-}" = "--tests" ] || exit 0

# The browser build compiles the import's readers with emcc, so it needs the C sources of the
# libraries behind them: Debian's source packages, fetched once with a private apt setup that
# leaves the system's sources as they are. A folder given as GRAFMESS_WEB_LIBRARY_SOURCES to
# the browser build's cmake may hold them instead.
web_sources=/usr/local/src/grafmess-web
web_packages=(zlib libpng1.6 giflib libexif)
[ -f "$web_sources/.complete" ] && exit 0
if [ "$(id -u)" -ne 0 ]; then
  echo "The browser build needs the Debian sources of ${web_packages[*]} in $web_sources:" >&2
  echo "  run $0 --tests as root once" >&2
  exit 1
fi
apt_dir=$(mktemp -d)
trap 'rm -rf "$apt_dir"' EXIT
mkdir -p "$apt_dir/parts" "$apt_dir/lists/partial" "$apt_dir/cache" "$apt_dir/out"
for list in /etc/apt/sources.list.d/*.sources; do
  if [ -f "$list" ]; then
    sed 's/^Types:.*/Types: deb-src/' "$list" > "$apt_dir/parts/${list##*/}"
  fi
done
for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  if [ -f "$list" ]; then
    sed -n 's/^deb \(.*\)/deb-src \1/p' "$list" > "$apt_dir/parts/${list##*/}"
  fi
done
apt_options=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt_dir/parts"
             -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache"
             -o APT::Sandbox::User=root)
# A third-party list without sources fails its part of the update, which leaves Debian's.
apt-get "${apt_options[@]}" update -qq || true
(cd "$apt_dir/out" && apt-get "${apt_options[@]}" source -qq "${web_packages[@]}" > /dev/null)
rm -rf "$web_sources"
mkdir -p "$web_sources"
find "$apt_dir/out" -mindepth 1 -maxdepth 1 -type d -exec mv {} "$web_sources"/ \;
touch "$web_sources/.complete"
