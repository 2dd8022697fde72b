#!/usr/bin/env bash
# Files of the program's folder are made, replaced and removed through the DOS drive (src/hw)
# alone: no other code calls the host's calls that name, rename, link or remove files. The front
# end's own output files (--record, --screenshot, --text-log, shot) are not the folder's; the
# files that write them are left out of the scan.
set -euo pipefail
root=$1
calls='\b(linkat|renameat2?|unlinkat|unlink|link|rename|remove|mkstemps?|mkostemps?|tmpfile)[[:space:]]*\(|O_TMPFILE|\b(filesystem|fs)::(rename|remove|remove_all|copy|copy_file|create_hard_link|create_symlink)\b'
own_outputs=(src/front/run.cpp src/front/recorder.cpp src/front/png.cpp)

# The pattern finds what it is for, and not a word that merely contains a call's name.
for line in 'std::filesystem::rename(a, b);' 'fs::remove(part, error);' 'linkat(d, s, d, t, 0);' \
            'renameat2(d, s, d, t, RENAME_EXCHANGE);' 'int fd = mkstemp(name);' \
            'open(".", O_TMPFILE | O_RDWR);' 'std::filesystem::copy_file(a, b);' 'unlink(p);'; do
  grep -qE "$calls" <<< "$line" || { echo "the scan misses: $line" >&2; exit 1; }
done
for line in 'drive.RemoveAs(name);' 'ReadSymlink(x);' 'const bool unlinked = true;'; do
  ! grep -qE "$calls" <<< "$line" || { echo "the scan takes for a call: $line" >&2; exit 1; }
done

cd "$root"
excluded=()
for file in "${own_outputs[@]}"; do excluded+=(--exclude="${file##*/}"); done
if found=$(grep -rnE "$calls" --include='*.cpp' --include='*.h' "${excluded[@]}" \
             src/import src/web src/front); then
  echo "files of the folder are written beside the drive:" >&2
  echo "$found" >&2
  exit 1
fi
