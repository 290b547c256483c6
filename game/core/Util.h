#pragma once
// Util: the small static toolbox — resources by path with one shared error message, the time
// scale switch, vibration, random numbers, timestamps and the short texts of large counts.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/asset/Resources.h"
#include "engine/math/Math.h"

namespace eng {
class AnimatorController;
class Camera;
class Canvas;
class Prefab;
class RectTransform;
}  // namespace eng

namespace game {

class Util {
public:
    // The object template at path, or null with an error naming the path.
    static std::shared_ptr<eng::Prefab> GetGameObjectByPath(const std::string& path);
    // The resource of kind T at path (video clips and the like), or null with the same error.
    template <class T>
    static std::shared_ptr<T> GetObjectByPath(const std::string& path) {
        auto r = eng::Resources::TryLoad<T>(path);
        if (!r) LogMissingResource(path);
        return r;
    }

    // The animation controller at path, or null with the same error.
    static std::shared_ptr<eng::AnimatorController> GetAnimControlByPath(const std::string& path);

    // Vibrates once unless vibration is switched off; on the desktop there is no motor, so
    // this only logs that it would.
    static void ShakeMobile();

    static void PauseGame();     // time scale 0
    static void ContinueGame();  // time scale 1
    // Clamped to 0..1 (1 = normal speed, 0 = frozen game time); stays across scene loads.
    static void SetTimeScale(float timeScale);

    // Uniform from min to max, both included; a fresh generator seeded from the clock each call.
    static int RandomNum(int min, int max);
    // Whole seconds since 1970-01-01 00:00:00 UTC as decimal text (half to even).
    static std::string GetTimestamp();

    // Short text of a count: 1234 -> "1.23K" (cut, never rounded up), suffixes K, M, B, T.
    static std::string NumChangeDisPlay(int64_t gold);
    // The count that NumChangeDisPlay shows: 1234 -> 1230.
    static int64_t NumChangeDis(int64_t price);
    // Digits after the decimal point in the number's text.
    static int GetValueDecim(float num);
    // The number with at most interDecNum digits after the point, cut, not rounded.
    static float GetValueInterDecim(float num, int interDecNum);

    // The point of canvasRect (its local space, z = 0) under a world position seen by
    // worldCamera. Every canvas is drawn over the screen, so `canvas` adds no camera of its own.
    static eng::Vec3 WroldPosToRectCanvas(eng::Vec3 worldPos, const eng::Camera* worldCamera,
                                          const eng::RectTransform* canvasRect, const eng::Canvas* canvas);
    // Screen pixels of a point given relative to the centre of canvasRect.
    static eng::Vec3 RectPosToScreenPos(const eng::RectTransform* canvasRect, eng::Vec3 uiLocalPosition);
    // The world point under that screen position (depth 0) through mainCamera.
    static eng::Vec3 RectPosToWorldPos(const eng::RectTransform* canvasRect, eng::Vec3 uiLocalPosition,
                                       const eng::Camera* mainCamera);

    // The general text of a float: at most 7 significant digits, no trailing zeros ("1.23").
    static std::string FloatText(float num);

    static void LogMissingResource(const std::string& path);
};

}  // namespace game
