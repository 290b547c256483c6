#!/usr/bin/env bash
# What a build costs a developer: a clean build of a commit (no compiler cache), its CPU seconds and
# wall time, and optionally the incremental rebuild after touching one level script.
#
#   bench/build_cost.sh [-j JOBS] [-c CPUS] [-r COMMIT] [--incremental] [--keep DIR]
#
#   -j JOBS        parallel jobs (default: all cores)
#   -c CPUS        pin the build to these cores (taskset -c, e.g. 0,1)
#   -r COMMIT      the commit to build (default HEAD), exported with git archive into a fresh folder
#   --incremental  afterwards, touch game/levels/LevelControl5.cpp and time the rebuild
#   --test         afterwards, run the whole ctest suite (as ./test does) and time it
#
# CPU seconds are user + system of every process the build ran (/usr/bin/time), so they hold on a
# shared machine where wall time does not.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs=$(nproc); cpus=""; rev=HEAD; incremental=0; runtests=0; keep=""
while [[ $# -gt 0 ]]; do
  case "$1" in
    -j) jobs="$2"; shift 2 ;;
    -c) cpus="$2"; shift 2 ;;
    -r) rev="$2"; shift 2 ;;
    --incremental) incremental=1; shift ;;
    --test) runtests=1; shift ;;
    --keep) keep="$2"; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
work="${keep:-$(mktemp -d /tmp/roomlock-build-cost.XXXXXX)}"
mkdir -p "$work/src"
git -C "$root" archive "$rev" | tar -x -C "$work/src"
pin=()
[[ -n "$cpus" ]] && pin=(taskset -c "$cpus")
export CCACHE_DISABLE=1
unset CMAKE_CXX_COMPILER_LAUNCHER CMAKE_C_COMPILER_LAUNCHER

measure() {  # label, command...
  local label="$1"; shift
  /usr/bin/time -f "%e %U %S" -o "$work/time.txt" "$@" > "$work/$label.log" 2>&1 || {
    echo "$label failed; see $work/$label.log" >&2; exit 1; }
  read -r wall user sys < "$work/time.txt"
  printf '%-12s wall %7.1f s   CPU %8.1f s (user %.1f, system %.1f)\n' "$label" "$wall" \
    "$(echo "$user + $sys" | bc)" "$user" "$sys"
}

echo "commit $(git -C "$root" rev-parse --short "$rev"), $jobs jobs${cpus:+ on cores $cpus}, load $(cut -d' ' -f1-3 /proc/loadavg)"
measure configure "${pin[@]}" cmake -S "$work/src" -B "$work/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
measure build "${pin[@]}" cmake --build "$work/build" -j "$jobs"
du -sh "$work/build" | awk '{print "build folder " $1}'
if [[ $incremental == 1 ]]; then
  touch "$work/src/game/levels/LevelControl5.cpp"
  measure incremental "${pin[@]}" cmake --build "$work/build" -j "$jobs"
fi
if [[ $runtests == 1 ]]; then
  (cd "$work/build" && measure ctest "${pin[@]}" ctest -j "$jobs" --output-on-failure)
fi
[[ -z "$keep" ]] && rm -rf "$work"
exit 0
