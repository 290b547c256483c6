#pragma once
// MenuServices: the few calls the menus make into audio, adverts and the level being played
// (through LevelSession), in one place. Each is a thin forward to the owning manager; while a
// manager is missing (not registered yet, or gone at shutdown) the call is a no-op (logged
// where a player's choice is lost) instead of a crash.
#include <functional>
#include <memory>
#include <string>

namespace eng {
class GameObject;
}

namespace game {

struct LevelData;
class ChartProgress;

class MenuServices {
public:
    // Sound effect "button" (one-shot, sound channel).
    static void PlayButtonSound();
    // A looping piece on the music channel / stopping it.
    static void PlayMusic(const std::string& name);
    static void StopMusic(const std::string& name);
    static bool IsCloseBGM();
    static bool IsCloseSound();
    static void SetCloseBGM(bool close);
    static void SetCloseSound(bool close);
    static void ClearAllAudio();

    // A rewarded video at position code; onComplete runs only when it was watched to its end.
    static void ShowVedioAd(int code, std::function<void()> onComplete);

    static void PlayInLevel(std::shared_ptr<LevelData> levelData);
    static void QuitLevel();
    // The id of the current level record, or -1 (logged) when there is none.
    static int CurLevelId();
    // In a level scene with a camera that has a close-up to step back out of.
    static bool LevelCameraCanStepBack();
    static bool InLevel();
    // The chart progress of the level being played, or null (no level, or a level without a chart).
    static ChartProgress* CurChartProgress();
};

}  // namespace game
