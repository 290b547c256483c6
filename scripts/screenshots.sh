#!/usr/bin/env bash
# Pictures of every panel, drawn off-screen (no display needed), into build/screenshots/:
#   <Panel>_<language>_<W>x<H>.png
# Every panel in English and simplified Chinese at 1920x1080; the menu panels also at
# 2340x1080, 1280x720 and 1024x768, and in the two longest languages (French, Portuguese).
#   ROOMLOCK_BUILD_DIR  build folder (default build/); built first unless SKIP_BUILD=1
#   LEVEL               level entered (from the menu, as a player does) for the in-level panels (default 1)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ROOMLOCK_BUILD_DIR:-$root/build}"
out="$build/screenshots"
[[ "${SKIP_BUILD:-0}" == 1 ]] || ROOMLOCK_BUILD_DIR="$build" "$root/scripts/build.sh" > /dev/null
mkdir -p "$out"
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null

level="${LEVEL:-1}"

menu_panels=(MainUi SelectLevelPanel SettingPanel ShopPanel LoadingPanel)
level_panels=(GamePanel OptionPanel HintPanel PropMessagePanel CompositePanel CompletePanel)
story_panels=(StartBgPanel NamePanel VideoPanel GuidePanel)

shot() {  # panel where(menu|level) language WxH [child to show]
  local file="$out/$1${5:+-$5}_$3_$4.png" where=(--frames 14)
  [[ "$2" == level ]] && where=(--level "$level")  # the level preview ends the run once the panel shows
  if ! "$build/roomlock" --screenshot "$file" "${where[@]}" --windowed "$4" --scene start \
      --panel "$1" --language "$3" ${5:+--show "$5"} > "$out/.last.log" 2>&1; then
    echo "FAILED: $1 $3 $4 (see $out/.last.log)" >&2
    return 1
  fi
  echo "$file"
}

failed=0
for lang in ENGLISH CHINESE; do
  for p in "${menu_panels[@]}" "${story_panels[@]}"; do shot "$p" menu "$lang" 1920x1080 || failed=1; done
  for p in "${level_panels[@]}"; do shot "$p" level "$lang" 1920x1080 || failed=1; done
done
for lang in ENGLISH CHINESE; do
  shot SettingPanel menu "$lang" 1920x1080 Credits || failed=1
  shot HintPanel level "$lang" 1920x1080 ensurePurchase || failed=1
  shot HintPanel level "$lang" 1920x1080 unlocked || failed=1
done
for size in 2340x1080 1280x720 1024x768; do
  for p in "${menu_panels[@]}" OptionPanel HintPanel; do
    where=menu; [[ "$p" == OptionPanel || "$p" == HintPanel ]] && where=level
    shot "$p" "$where" ENGLISH "$size" || failed=1
  done
done
for lang in FRENCH PORTUGUESE; do
  for p in "${menu_panels[@]}" OptionPanel HintPanel; do
    where=menu; [[ "$p" == OptionPanel || "$p" == HintPanel ]] && where=level
    shot "$p" "$where" "$lang" 1920x1080 || failed=1
  done
done
rm -f "$out/.last.log"
exit $failed
