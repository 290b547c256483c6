#!/usr/bin/env bash
# Remakes assets/UI/Story/storyBg.jpg, the picture behind the story's text: level 1's house at
# dusk as the preview draws it, without the HUD, softened so the text in front stays readable.
#   scripts/story-picture.sh [build-dir]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=assets/UI/Story/storyBg.jpg
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
SDL_VIDEODRIVER=offscreen "$build/roomlock" --level 1 --view 0 --facing 0 --no-hud --windowed 1920x1080 \
  --screenshot "$tmp/house.png" >/dev/null
mkdir -p "$(dirname "$out")"
# A slight blur keeps the room a backdrop rather than a second thing to read.
ffmpeg -loglevel error -y -i "$tmp/house.png" -vf "scale=1280:720,gblur=sigma=1.2" -q:v 4 "$out"
echo "wrote $out"
