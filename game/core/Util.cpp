/*
 * A set of independent static helpers: resource loading with error logs, time scale, vibration,
 * random numbers, position mapping and number texts. The number functions build on each other:
 * FloatText gives the text, FixedText removes its exponent, GetValueDecim counts decimals in it
 * and GetValueInterDecim cuts them. NumChangeDisPlay and NumChangeDis both go through that cut, so
 * their ranges and divisors have to stay in step. Position mapping passes through screen pixels in
 * both directions.
 */
#include "game/core/Util.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <utility>

#include "engine/anim/AnimatorController.h"
#include "engine/base/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/serialize/Prefab.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"

namespace game {

namespace {

// The float's text without an exponent ("1.5E-05" -> "0.000015"), so that counting and cutting
// decimals works on what the number is; texts without an exponent are left as they are.
std::string FixedText(float num) {
    std::string g = Util::FloatText(num);
    size_t e = g.find('E');
    // "NaN" and "Infinity" hold no capital E, so they also leave here unchanged.
    if (e == std::string::npos) return g;
    int exponent = std::atoi(g.c_str() + e + 1);
    std::string mantissa = g.substr(0, e);
    bool negative = !mantissa.empty() && mantissa[0] == '-';
    if (negative) mantissa.erase(0, 1);
    std::string digits;
    for (char c : mantissa)
        if (c != '.') digits += c;
    // The mantissa has one digit before its point, and the exponent moves the point from there.
    // "1.5E-05" has the digits "15" and point -4, so four zeros go between "0." and "15".
    int point = 1 + exponent;  // digits before the point
    std::string out;
    if (point <= 0) {
        out = "0." + std::string(static_cast<size_t>(-point), '0') + digits;
    } else if (point >= static_cast<int>(digits.size())) {
        // A large number is filled up with zeros: "1.5E+10" has point 11 and two digits, so nine
        // zeros follow.
        out = digits + std::string(static_cast<size_t>(point) - digits.size(), '0');
    } else {
        out = digits.substr(0, static_cast<size_t>(point)) + "." + digits.substr(static_cast<size_t>(point));
    }
    return negative ? "-" + out : out;
}

int64_t TruncToInt64(double v) {
    if (std::isnan(v)) return 0;
    v = std::trunc(v);
    // The bound is 2 to the 63rd, the first double above the 64-bit range; casting it would be
    // undefined.
    if (v >= 9.2233720368547758e18) return LLONG_MAX;
    if (v <= -9.2233720368547758e18) return LLONG_MIN;
    return static_cast<int64_t>(v);
}

struct Suffix {
    int64_t upTo;  // last value of the range
    float divisor;
    const char* text;
};

}  // namespace

void Util::LogMissingResource(const std::string& path) {
    eng::Log::Error("resource下对应路径的资源不存在！%s", path.c_str());
}

std::shared_ptr<eng::Prefab> Util::GetGameObjectByPath(const std::string& path) {
    auto prefab = eng::Resources::TryLoad<eng::Prefab>(path);
    if (!prefab) LogMissingResource(path);
    return prefab;
}

std::shared_ptr<eng::AnimatorController> Util::GetAnimControlByPath(const std::string& path) {
    auto controller = eng::Resources::TryLoad<eng::AnimatorController>(path);
    if (!controller) LogMissingResource(path);
    return controller;
}

void Util::ShakeMobile() {
    // The switch AudioManager::SetIsCloseVibrate stores (a boolean as 1 or 0), read straight
    // from the store: the core sits below the stored-state code.
    if (eng::PlayerPrefs::GetInt("IS_CLOSE_VIBRATE", 0) == 1) return;
    eng::Log::Info("vibrate (no vibration motor on this platform)");
}

void Util::PauseGame() { eng::Time::SetTimeScale(0); }

// Sets normal speed, not the scale in force before the pause: after SetTimeScale(0.5), a pause and
// a continue, the scale is 1.
void Util::ContinueGame() { eng::Time::SetTimeScale(1); }

void Util::SetTimeScale(float timeScale) {
    // Has to come before the clamp, because comparisons with NaN are false and std::clamp would
    // pass it through.
    if (std::isnan(timeScale)) {
        eng::Log::Warning("SetTimeScale: not a number; using normal speed");
        timeScale = 1;
    }
    eng::Time::SetTimeScale(std::clamp(timeScale, 0.0f, 1.0f));
}

int Util::RandomNum(int min, int max) {
    // The distribution requires min <= max, so swapped bounds are accepted and put in order.
    if (min > max) std::swap(min, max);
    auto seed = static_cast<std::mt19937::result_type>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
    std::mt19937 generator(seed);
    return std::uniform_int_distribution<int>(min, max)(generator);
}

std::string Util::GetTimestamp() {
    using namespace std::chrono;
    double seconds = duration<double>(system_clock::now().time_since_epoch()).count();
    // Rounded to the nearest second, so the text can be up to half a second ahead of the clock.
    return std::to_string(static_cast<long long>(std::nearbyint(seconds)));
}

eng::Vec3 Util::WroldPosToRectCanvas(eng::Vec3 worldPos, const eng::Camera* worldCamera,
                                     const eng::RectTransform* canvasRect, const eng::Canvas* canvas) {
    (void)canvas;
    if (!worldCamera || !canvasRect) {
        eng::Log::Error("WroldPosToRectCanvas: no %s", worldCamera ? "canvas rectangle" : "camera");
        return eng::Vec3(0);
    }
    // The way goes from world to screen pixels and then to the canvas's local space; the depth
    // from the camera is dropped.
    eng::Vec3 screen = worldCamera->WorldToScreenPoint(worldPos);
    eng::Vec2 local(0);
    // A failed mapping gives the zero vector, as missing arguments do.
    if (!canvasRect->ScreenPointToLocal(eng::Vec2(screen), local)) return eng::Vec3(0);
    return eng::Vec3(local, 0);
}

eng::Vec3 Util::RectPosToScreenPos(const eng::RectTransform* canvasRect, eng::Vec3 uiLocalPosition) {
    if (!canvasRect) {
        eng::Log::Error("RectPosToScreenPos: no canvas rectangle");
        return eng::Vec3(0);
    }
    eng::Vec2 size = canvasRect->size();
    if (size.x == 0 || size.y == 0) {
        // A rectangle without area maps nothing; answering the screen corner beats infinities.
        eng::Log::Error("RectPosToScreenPos: '%s' has no area", canvasRect->gameObject->name.c_str());
        return eng::Vec3(0);
    }
    // Shifts the origin from the centre to the corner, then scales by screen size over rectangle
    // size. With a width of 1920, a screen of 960 and x = 480, this is (960 + 480) / 1920 * 960 =
    // 720. It takes the rectangle to cover the whole screen.
    float x = (size.x * 0.5f + uiLocalPosition.x) / size.x * static_cast<float>(eng::Screen::width());
    float y = (size.y * 0.5f + uiLocalPosition.y) / size.y * static_cast<float>(eng::Screen::height());
    return {x, y, 0};
}

eng::Vec3 Util::RectPosToWorldPos(const eng::RectTransform* canvasRect, eng::Vec3 uiLocalPosition,
                                  const eng::Camera* mainCamera) {
    if (!mainCamera) {
        eng::Log::Error("RectPosToWorldPos: no camera");
        return eng::Vec3(0);
    }
    // With a missing or empty rectangle this is the zero vector after a logged error, and that
    // screen corner is still mapped through the camera.
    eng::Vec3 screen = RectPosToScreenPos(canvasRect, uiLocalPosition);
    return mainCamera->ScreenToWorldPoint(eng::Vec3(screen.x, screen.y, 0));
}

std::string Util::FloatText(float num) {
    if (std::isnan(num)) return "NaN";
    if (std::isinf(num)) return num > 0 ? "Infinity" : "-Infinity";
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(num));
    std::string s = buf;
    // FixedText searches for the capital E, so this replacement and that search belong together.
    for (auto& c : s)
        if (c == 'e') c = 'E';
    // Negative zero would otherwise show its sign.
    if (s == "-0") s = "0";
    return s;
}

int Util::GetValueDecim(float num) {
    std::string text = FixedText(num);
    size_t point = text.find('.');
    if (point == std::string::npos || point == 0) return 0;
    // "1.234" has length 5 and its point at index 1, which leaves 3.
    return static_cast<int>(text.size() - point - 1);
}

float Util::GetValueInterDecim(float num, int interDecNum) {
    // No decimals wanted: the value is cut toward zero through a 64-bit integer, so here NaN gives
    // 0.
    if (interDecNum <= 0) return static_cast<float>(TruncToInt64(num));
    // Past this test the text has more decimals than wanted, so the search for the point below
    // cannot fail.
    if (GetValueDecim(num) <= interDecNum) return num;
    std::string text = FixedText(num);
    size_t point = text.find('.');
    // Keeps the point and interDecNum digits: 1.239 with 2 is resized to 4 characters, "1.23".
    // Cutting text goes toward zero for negative numbers too.
    text.resize(point + static_cast<size_t>(interDecNum) + 1);
    return std::strtof(text.c_str(), nullptr);
}

std::string Util::NumChangeDisPlay(int64_t gold) {
    // Must stay in ascending order, since the first range that holds the value is taken.
    static constexpr Suffix suffixes[] = {
        {999999, 1e3f, "K"},
        {999999999, 1e6f, "M"},
        {999999999999, 1e9f, "B"},
        {INT64_MAX, 1e12f, "T"},
    };
    if (gold < 0) return "0";
    if (gold <= 999) return std::to_string(gold);
    for (const auto& s : suffixes) {
        if (gold <= s.upTo) {
            // 1234567 falls in the M range: 1.234567 is cut to 1.23 and gives "1.23M". FloatText
            // writes no trailing zeros, so 1500 gives "1.5K".
            float v = GetValueInterDecim(static_cast<float>(gold) / s.divisor, 2);
            return FloatText(v) + s.text;
        }
    }
    return "0";  // not reached: the last range ends at the largest value
}

int64_t Util::NumChangeDis(int64_t price) {
    if (price < 0) return 0;
    if (price < 1000) return price;
    // The same ranges as the suffix table in NumChangeDisPlay; the last branch covers 1000000000
    // to 999999999999.
    float divisor = price <= 999999      ? 1e3f
                    : price <= 999999999 ? 1e6f
                    : price >= 1000000000000 ? 1e12f
                                             : 1e9f;
    float v = GetValueInterDecim(static_cast<float>(price) / divisor, 2);
    // Scales the cut value back up: 1234 becomes 1.23 and then 1230.
    return TruncToInt64(v * divisor);
}

}  // namespace game
