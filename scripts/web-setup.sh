#!/usr/bin/env bash
# Installs what the browser build needs: the Debian packages of scripts/web-packages.txt, Debian's
# sources of the libraries built for the browser (into build-web/src), playwright-core for the
# browser test (into browser/node_modules). Each step is skipped when its result is there.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${ROOMLOCK_WEB_DIR:-$root/build-web}"
sudo=""
if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

missing=()
while read -r pkg; do
  [[ -z "$pkg" || "$pkg" == \#* ]] && continue
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done < "$root/scripts/web-packages.txt"
command -v npm > /dev/null || missing+=(nodejs npm)
updated=0
if ((${#missing[@]})); then
  echo "roomlock web: installing missing Debian packages: ${missing[*]}"
  $sudo apt-get update -qq || true
  updated=1
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Debian's sources of SDL2, SQLite, Ogg and Vorbis: emscripten's own ports download at build time.
sources=(libsdl2 sqlite3 libogg libvorbis)
mkdir -p "$out/src"
need=()
for s in "${sources[@]}"; do
  [[ -f "$out/src/.$s.done" ]] || need+=("$s")
done
if ((${#need[@]})); then
  if ! grep -rqs "^Types:.*deb-src" /etc/apt/sources.list.d/ && ! grep -qs "^deb-src" /etc/apt/sources.list; then
    echo "roomlock web: adding a deb-src entry beside the deb entry of Debian"
    list=/etc/apt/sources.list.d/debian.sources
    if [[ -f "$list" ]]; then
      # The same archive, suites and keys as the deb entry, for sources.
      awk 'BEGIN{RS=""; ORS="\n\n"} /Types: deb/ && /URIs: [^\n]*deb.debian.org\/debian\n/ {sub(/Types: deb/, "Types: deb-src"); print}' \
        "$list" | $sudo tee /etc/apt/sources.list.d/roomlock-src.sources > /dev/null
    else
      echo "deb-src http://deb.debian.org/debian bookworm main" | $sudo tee /etc/apt/sources.list.d/roomlock-src.list > /dev/null
    fi
    updated=0
  fi
  ((updated)) || $sudo apt-get update -qq || true
  (cd "$out/src" && apt-get source -qq "${need[@]}")
  for s in "${need[@]}"; do touch "$out/src/.$s.done"; done
fi

# playwright-core drives the chromium installed above; it downloads no browser.
if [[ ! -d "$root/browser/node_modules/playwright-core" ]]; then
  echo "roomlock web: installing playwright-core from npm (browser/package-lock.json)"
  export PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1
  if [[ -f "$root/browser/package-lock.json" ]]; then
    (cd "$root/browser" && npm ci --no-audit --no-fund --silent)
  else
    (cd "$root/browser" && npm install --no-audit --no-fund --silent)
  fi
fi
