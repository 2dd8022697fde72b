#!/usr/bin/env bash
# Makes the Debian package, checks its dependencies and installs it with apt-get. Installing
# needs root; elsewhere the test is skipped.
set -euo pipefail
build=$1
[ "$(id -u)" = 0 ] || { echo "not root: skipped"; exit 77; }
if dpkg-query -W -f='${Status}' grafmess 2> /dev/null | grep -q "install ok installed"; then
  echo "a grafmess package is installed already: skipped"
  exit 77
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$out" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" > cpack.log) ||
  { cat "$out/cpack.log"; fail "cpack"; }
deb=$(ls "$out"/grafmess_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for lib in libsdl2 libpng libc6 libstdc++6 libx11-6 libxext6 libxrender1 libxkbcommon0; do
  grep -q "$lib" <<< "$depends" || fail "Depends lacks $lib"
done
# The summary once, then the long description as a paragraph: lines of one leading blank, none
# of two (shown verbatim).
description=$(dpkg-deb -f "$deb" Description)
[ "$(sed -n 2p <<< "$description")" = " ${description%%$'\n'*}" ] && fail "summary twice"
sed -n 2p <<< "$description" | grep -q '^ GRAFMESS ' || fail "no long description"
grep -q '^  ' <<< "$description" && fail "Description lines shown verbatim"
contents=$(dpkg-deb -c "$deb")
grep -q "./usr/share/grafmess/grafmess.pic" <<< "$contents" || fail "no start picture"
grep -q "./usr/lib/grafmess/grafmess-x11.so" <<< "$contents" || fail "no X11 window system"

DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
  -o DPkg::Lock::Timeout=300 "$deb" > "$out/apt.log" 2>&1 || { cat "$out/apt.log"; fail "apt-get"; }
trap 'dpkg -r grafmess > /dev/null 2>&1; rm -rf "$out"' EXIT
[ "$(/usr/bin/grafmess --version)" = "grafmess 1.0" ] || fail "installed grafmess --version"
echo "debian package: 1 passed, 0 failed"
