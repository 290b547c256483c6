#!/usr/bin/env bash
# Configures and builds into build/ (ROOMLOCK_SANITIZE=1 for address+undefined sanitizers).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ROOMLOCK_BUILD_DIR:-$root/build}"
san=OFF
[[ "${ROOMLOCK_SANITIZE:-0}" == 1 ]] && san=ON
jobs="$(nproc)"
if [[ ! -f "$build/CMakeCache.txt" ]]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DROOMLOCK_SANITIZE=$san
else
  cmake -S "$root" -B "$build" -DROOMLOCK_SANITIZE=$san > /dev/null
fi
cmake --build "$build" -j "$jobs"
