#!/usr/bin/env bash
# Runs the built game; with no display, says so and runs a headless demo instead.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ROOMLOCK_BUILD_DIR:-$root/build}"
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "roomlock: no display found; rendering pictures with the offscreen driver into build/screenshots/ instead"
  mkdir -p "$build/screenshots"
  if [[ -f "$root/assets/Replays/level1.replay" ]]; then
    exec env SDL_VIDEODRIVER=offscreen "$build/roomlock" --replay "$root/assets/Replays/level1.replay" --screenshots "$build/screenshots" "$@"
  fi
  exec env SDL_VIDEODRIVER=offscreen "$build/roomlock" --screenshot "$build/screenshots/start.png" "$@"
fi
exec "$build/roomlock" "$@"
