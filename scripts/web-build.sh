#!/usr/bin/env bash
# Builds Roomlock for the browser into build-web/ (see ./web): emscripten's system libraries, SDL2
# and the SQLite amalgamation from Debian's sources (each once, kept while present), the desktop
# build's generated assets, the game, the asset packages and the page.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${ROOMLOCK_WEB_DIR:-$root/build-web}"
jobs="${ROOMLOCK_JOBS:-$(nproc)}"
mkdir -p "$out"
log() { echo "roomlock web: $*"; }

# Debian's emscripten keeps a frozen cache of system libraries: ours is a writable copy.
if [[ ! -d "$out/emcache" ]]; then
  log "copying emscripten's cache (the first link rebuilds its system libraries, ~2 min)"
  cp -r /usr/share/emscripten/cache "$out/emcache.tmp"
  mv "$out/emcache.tmp" "$out/emcache"
fi
export EM_CACHE="$out/emcache" EM_FROZEN_CACHE=""
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"  # the JavaScript optimizer's acorn

prefix="$out/prefix"
mkdir -p "$prefix/src" "$prefix/lib"

# SDL2: configuring under emscripten takes minutes, so it is built once.
if [[ ! -f "$prefix/lib/libSDL2.a" ]]; then
  sdl_src=$(ls -d "$out"/src/libsdl2-*/ | head -1)
  log "building SDL2 from $sdl_src (once; configuring takes a few minutes)"
  emcmake cmake -S "$sdl_src" -B "$out/sdl2" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DSDL_STATIC=ON -DSDL_SHARED=OFF -DSDL_TEST=OFF -DSDL_THREADS=OFF > "$out/sdl2-configure.log"
  cmake --build "$out/sdl2" -j "$jobs" > "$out/sdl2-build.log"
  cmake --install "$out/sdl2" > /dev/null
fi

# SQLite: Debian ships the source tree; its amalgamation (one C file) is made on the host.
if [[ ! -f "$prefix/src/sqlite3.c" ]]; then
  sqlite_src=$(ls -d "$out"/src/sqlite3-*/ | head -1)
  log "making the SQLite amalgamation from $sqlite_src"
  rm -rf "$out/sqlite-gen"
  mkdir -p "$out/sqlite-gen"
  (cd "$out/sqlite-gen" && "$sqlite_src/configure" --disable-tcl > configure.log && make -j "$jobs" sqlite3.c > make.log)
  cp "$out/sqlite-gen/sqlite3.c" "$out/sqlite-gen/sqlite3.h" "$prefix/src/"
fi

# The generated assets (models, textures, fonts, sounds) come from the desktop tools.
desktop="${ROOMLOCK_BUILD_DIR:-$root/build}"
if [[ ! -f "$desktop/CMakeCache.txt" ]]; then
  cmake -S "$root" -B "$desktop" -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
fi
log "generating the assets (desktop tools in $desktop)"
cmake --build "$desktop" --target assets -j "$jobs" > "$out/assets-build.log" || { tail -30 "$out/assets-build.log"; exit 1; }

log "building the game"
if [[ ! -f "$out/game/CMakeCache.txt" ]]; then
  emcmake cmake -S "$root" -B "$out/game" -DCMAKE_BUILD_TYPE=Release \
    -DROOMLOCK_WEB_PREFIX="$prefix" -DROOMLOCK_WEB_SRC="$out/src" -DROOMLOCK_WEB_ASSETS="$desktop/assets" > "$out/game-configure.log"
fi
cmake --build "$out/game" -j "$jobs" "$@"
