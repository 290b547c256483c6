#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (address and undefined sanitizers) into
# build-fuzz/ and runs each for a bounded time on a corpus seeded with our own files.
#   scripts/fuzz.sh [SECONDS per target, default 15]
# A crash stops the run with the input's path (under build-fuzz/crashes/); make it a small file
# under tests/fixtures/ that an ordinary test replays.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-15}"
build="$root/build-fuzz"
gen="$root/build/assets"   # generated assets of the normal build, when there is one
if [[ ! -f "$build/CMakeCache.txt" ]]; then
  CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DROOMLOCK_FUZZ=ON -DROOMLOCK_TESTS=OFF -DROOMLOCK_BENCH=OFF -DROOMLOCK_WERROR=OFF > /dev/null
fi
targets=(fuzz_scene fuzz_table fuzz_image fuzz_audio fuzz_mesh fuzz_replay fuzz_font)
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"

seed() {  # seed <target> <find args...>
  local dir="$build/corpus/$1"; shift
  mkdir -p "$dir"
  if [[ -z "$(ls -A "$dir")" ]]; then
    find "$@" -type f -size -512k 2>/dev/null | head -200 | while read -r f; do cp "$f" "$dir/$(basename "$f")-$(cksum < "$f" | cut -d' ' -f1)"; done
  fi
}
seed fuzz_scene "$root/assets/Scenes" "$root/assets/Prefabs" "$root/assets/UIPanel" -name '*.scene' -o -name '*.prefab'
seed fuzz_table "$root/assets/Jsons" -name '*.json'
seed fuzz_image "$root/assets" "$gen/Icons" "$gen/Atlases" -name '*.png'
seed fuzz_audio "$gen/Voices" "$root/tests/fixtures" -name '*.ogg' -o -name '*.wav'
seed fuzz_mesh "$gen/Models" -name '*.rlmesh'
seed fuzz_replay "$root/assets/Replays" -name '*.replay'
# Our font subsets are 0.4 MB each: seed with them whole and with their first kilobytes.
mkdir -p "$build/corpus/fuzz_font"
if [[ -z "$(ls -A "$build/corpus/fuzz_font")" ]]; then
  for f in "$gen"/Fonts/*.otf "$root"/tests/fixtures/*/*.ttf; do
    [[ -f "$f" ]] || continue
    cp "$f" "$build/corpus/fuzz_font/$(basename "$f")"
    head -c 4096 "$f" > "$build/corpus/fuzz_font/$(basename "$f").head"
  done
fi

mkdir -p "$build/crashes"
status=0
for t in "${targets[@]}"; do
  corpus="$build/corpus/$t"
  mkdir -p "$corpus"
  log="$build/$t.log"
  if ! (cd "$build/crashes" && ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 \
        "$build/fuzz/$t" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$build/crashes/$t-" "$corpus" > "$log" 2>&1); then
    echo "fuzz: $t found a fault; see $log and $build/crashes/" >&2
    status=1
  fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  echo "fuzz: $t ran ${seconds}s, $runs executions, corpus $(ls "$corpus" | wc -l) files"
done
exit $status
