#!/usr/bin/env bash
# Configures and builds into build/ (ROOMLOCK_SANITIZE=1 for address+undefined sanitizers).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ROOMLOCK_BUILD_DIR:-$root/build}"
san=OFF
if [[ "${ROOMLOCK_SANITIZE:-0}" == 1 ]]; then
  san=ON
  # Mesa's software GL leaks on unload (frames in an unloaded module that no suppression can
  # name); the asset tools and GL tests would fail on that alone. Memory errors still stop them.
  export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
fi
jobs="${ROOMLOCK_JOBS:-$(nproc)}"
if [[ ! -f "$build/CMakeCache.txt" ]]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DROOMLOCK_SANITIZE=$san
else
  cmake -S "$root" -B "$build" -DROOMLOCK_SANITIZE=$san > /dev/null
fi
cmake --build "$build" -j "$jobs"
