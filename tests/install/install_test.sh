#!/usr/bin/env bash
# Installs the build into a temporary prefix and starts the installed program as a new user
# would: with a fresh home, in a folder without a start picture. Checks the per-user folder,
# the relocated install, the man pages and the desktop entry.
set -euo pipefail
build=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# In a sanitizer build, LeakSanitizer's look at a loaded module's thread-local storage can crash
# at the end of a run (a fault of its own run-time, not of the program); leaks are the unit
# tests' to find, the install is what is checked here.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# What ./run builds is all an install needs: built anew from the targets it names, nothing is
# missing from the install.
source=$(cd "$(dirname "$0")/../.." && pwd)
targets=$(sed -n 's/^ *cmake --build build .*--target //p' "$source/run")
[ -n "$targets" ] || fail "./run names no targets"
rm -rf "$build/icons"
# shellcheck disable=SC2086 # the targets are words
cmake --build "$build" --target $targets > /dev/null || fail "building ./run's targets"
cmake --install "$build" --prefix "$root/prefix" > /dev/null || fail "install after ./run's build"
prefix=$root/prefix
for f in bin/grafmess share/grafmess/grafmess.pic share/grafmess/LINEAR.PCX \
         share/grafmess/LINEAR-photo.jpg share/grafmess/LOGX-photo.jpg \
         share/applications/grafmess.desktop share/icons/hicolor/48x48/apps/grafmess.png \
         share/icons/hicolor/256x256/apps/grafmess.png share/man/man1/grafmess.1 \
         share/man/de/man1/grafmess.1; do
  [ -f "$prefix/$f" ] || fail "not installed: $f"
done
file "$prefix/share/icons/hicolor/48x48/apps/grafmess.png" | grep -q "PNG image data, 48 x 48" ||
  fail "the 48x48 icon is no 48x48 PNG"

entry=$prefix/share/applications/grafmess.desktop
desktop-file-validate "$entry" || fail "desktop entry"
# Opened from a file manager, an image comes in as a drop on the window does.
grep -qx "Exec=grafmess --open %f" "$entry" || fail "the desktop entry passes no file"
for type in image/png image/jpeg image/tiff image/bmp image/gif image/webp application/pdf \
            image/x-pcx image/vnd.zbrush.pcx; do
  grep -q "^MimeType=.*$type;" "$entry" || fail "the desktop entry does not take $type"
done
for page in "$prefix/share/man/man1/grafmess.1" "$prefix/share/man/de/man1/grafmess.1"; do
  warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 > /dev/null)
  [ -z "$warnings" ] || fail "man warns for $page: $warnings"
  text=$(MANWIDTH=80 man -l "$page" 2> /dev/null)
  grep -q -- "--no-companions" <<< "$text" || fail "$page: options"
done

# A new user: no --dir, a folder without a start picture, a fresh home.
start() { (cd "$root/empty" && HOME="$root/home" XDG_DATA_HOME= "$1" --headless); }
mkdir "$root/empty" "$root/home"
start "$prefix/bin/grafmess" || fail "first start ended with status $?"
user=$root/home/.local/share/grafmess
for f in grafmess.pic LINEAR.PCX LOGX.PCX SLANTED.PCX LINE2.PCX INDIKAT.PCX LINEAR-photo.jpg \
         LOGX-photo.jpg; do
  [ -f "$user/$f" ] || fail "per-user folder lacks $f"
done
[ -z "$(ls -A "$root/empty")" ] || fail "the program wrote into the folder it was started in"
echo "my chart" > "$user/LINEAR.PCX"

# Moved elsewhere without reconfiguring, the install still finds its data.
mv "$prefix" "$root/moved"
rm "$user/LOGX.PCX"
start "$root/moved/bin/grafmess" || fail "second start ended with status $?"
[ "$(cat "$user/LINEAR.PCX")" = "my chart" ] || fail "a changed file was overwritten"
[ ! -e "$user/LOGX.PCX" ] || fail "the folder was seeded again though it has a start picture"
help=$(HOME="$root/home" "$root/moved/bin/grafmess" --help)
grep -q "$user" <<< "$help" || fail "--help does not name the folder"
# The window's module is found from the installed program: it opens a window (SDL's dummy
# driver shows none) and runs until it is stopped, instead of ending at once.
status=0
SDL_VIDEODRIVER=dummy timeout 2 "$root/moved/bin/grafmess" --dir "$user" > /dev/null 2>&1 ||
  status=$?
[ "$status" -eq 124 ] || fail "the installed program opened no window (status $status)"
# Started from the desktop entry without a file, --open stands alone: the window opens all the
# same.
status=0
SDL_VIDEODRIVER=dummy timeout 2 "$root/moved/bin/grafmess" --dir "$user" --open > /dev/null 2>&1 ||
  status=$?
[ "$status" -eq 124 ] || fail "a bare --open opened no window (status $status)"
# The import's module too: an installed import writes its picture; without the module it says
# why and ends with status 1.
mkdir "$root/imports"
import() {
  "$root/moved/bin/grafmess" --import "$user/LINE2.PCX" --corners whole --dir "$root/imports"
}
out=$(import) || fail "the installed import ended with status $?"
[ "$out" = "LINE2.PCX 0,0 639,0 639,479 0,479" ] || fail "the installed import printed: $out"
[ -f "$root/imports/LINE2.PCX" ] || fail "the installed import wrote no picture"
rm "$root/moved/lib/grafmess/grafmess-import.so"
status=0
err=$(import 2>&1 > /dev/null) || status=$?
[ "$status" -eq 1 ] || fail "an import without its module ended with status $status"
grep -q "^grafmess: cannot load the import: " <<< "$err" || fail "without its module: $err"
echo "install: 1 passed, 0 failed"
