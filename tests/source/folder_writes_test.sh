#!/usr/bin/env bash
# Files of the program's folder are made, replaced and removed through the DOS drive (src/hw)
# alone: no other code calls the host's calls that create, name, rename, link or remove files. The
# front end's own output files (--record, --screenshot, --text-log, shot) are not the folder's;
# the files that write them are left out of the scan, each by its whole path.
set -euo pipefail
root=$1
calls='\b(linkat|renameat2?|unlinkat|unlink|link|rename|remove|mkstemps?|mkostemps?|tmpfile|fopen|creat)[[:space:]]*\(|O_TMPFILE|O_CREAT|\b(std::)?ofstream\b|\b(filesystem|fs)::(rename|remove|remove_all|copy|copy_file|create_hard_link|create_symlink)\b'
own_outputs=(src/front/run.cpp src/front/recorder.cpp src/front/png.cpp)

# The calls of the scanned files under `tree`, as file:line:text; nothing when there are none.
scan() {
  local tree=$1 file
  (cd "$tree" && find src/import src/web src/front -type f \( -name '*.cpp' -o -name '*.h' \) |
    sort | while read -r file; do
      for own in "${own_outputs[@]}"; do [[ $file == "$own" ]] && continue 2; done
      grep -HnE "$calls" "$file" || true
    done)
}

# The pattern finds what it is for, and not a word that merely contains a call's name.
for line in 'std::filesystem::rename(a, b);' 'fs::remove(part, error);' 'linkat(d, s, d, t, 0);' \
            'renameat2(d, s, d, t, RENAME_EXCHANGE);' 'int fd = mkstemp(name);' \
            'open(".", O_TMPFILE | O_RDWR);' 'std::filesystem::copy_file(a, b);' 'unlink(p);' \
            'std::ofstream out(name);' 'FILE* f = fopen(name, "wb");' 'creat(name, 0644);' \
            'open(name, O_WRONLY | O_CREAT, 0644);'; do
  grep -qE "$calls" <<< "$line" || { echo "the scan misses: $line" >&2; exit 1; }
done
for line in 'drive.RemoveAs(name);' 'ReadSymlink(x);' 'const bool unlinked = true;' \
            'const bool created = true;' 'std::ifstream in(name);' 'Recreate(x);'; do
  ! grep -qE "$calls" <<< "$line" || { echo "the scan takes for a call: $line" >&2; exit 1; }
done
# A file left out is left out by its path: one of the same name elsewhere is scanned.
sample=$(mktemp -d)
trap 'rm -rf "$sample"' EXIT
mkdir -p "$sample/src/import" "$sample/src/web" "$sample/src/front"
echo 'unlink(p);' > "$sample/src/web/run.cpp"
echo 'unlink(p);' > "$sample/src/front/run.cpp"
[[ $(scan "$sample") == 'src/web/run.cpp:1:unlink(p);' ]] ||
  { echo "the scan leaves out files by their names alone" >&2; exit 1; }

if found=$(scan "$root") && [[ -n $found ]]; then
  echo "files of the folder are written beside the drive:" >&2
  echo "$found" >&2
  exit 1
fi
