#!/usr/bin/env bash
# Checks that our C++ keeps the layout of .clang-format (clang-format 14, Debian's).
#
#   scripts/format-check.sh          every C++ file of the tree but those in format-exceptions.txt
#   scripts/format-check.sh FILE...  these files
#   scripts/format-check.sh --list   rewrites format-exceptions.txt with the files that differ now
#
# The format was written down after the code: the files that differed from it then are listed in
# scripts/format-exceptions.txt and left as they are (reformatting them all at once would collide
# with everyone's work). Every other file, and every new one, must match; take a file off the list
# once it is formatted (clang-format-14 -i FILE).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
exceptions=scripts/format-exceptions.txt
format=$(command -v clang-format-14 || command -v clang-format || true)
if [[ -z "$format" ]]; then
  echo "format-check: clang-format is not installed (scripts/setup.sh installs it)" >&2
  exit 1
fi
list=0
if [[ "${1:-}" == --list ]]; then list=1; shift; fi
if [[ $# -gt 0 ]]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files -co --exclude-standard -- 'engine/*.cpp' 'engine/*.h' 'game/*.cpp' 'game/*.h' \
    'tests/*.cpp' 'tests/*.h' 'tools/*.cpp' 'tools/*.h' 'bench/*.cpp' 'bench/*.h' 'fuzz/*.cpp' | sort -u)
fi
declare -A skip=()
if [[ $list == 0 && $# -eq 0 && -f $exceptions ]]; then
  while read -r f; do [[ -n "$f" && "$f" != \#* ]] && skip[$f]=1; done < "$exceptions"
fi
check=()
for f in "${files[@]}"; do
  [[ -f "$f" && -z "${skip[$f]:-}" ]] && check+=("$f")
done
bad=()
if ((${#check[@]})); then
  mapfile -t bad < <(printf '%s\n' "${check[@]}" | xargs -P "${ROOMLOCK_JOBS:-4}" -n 16 \
    sh -c 'for f; do "$0" --style=file "$f" | cmp -s - "$f" || echo "$f"; done' "$format" | sort)
fi
if [[ $list == 1 ]]; then
  { echo "# Files that differed from .clang-format when it was written; scripts/format-check.sh skips them."
    printf '%s\n' "${bad[@]}"; } > "$exceptions"
  echo "format-check: ${#bad[@]} files listed in $exceptions"
  exit 0
fi
if ((${#bad[@]})); then
  echo "format-check: ${#bad[@]} file(s) differ from .clang-format; see the change with"
  echo "  $format --style=file FILE | diff FILE -      and apply it with  $format -i FILE"
  printf '  %s\n' "${bad[@]}"
  exit 1
fi
echo "format-check: ${#check[@]} files match; ${#skip[@]} written before the format are listed as exceptions"
