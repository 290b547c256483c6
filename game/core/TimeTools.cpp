/*
 * Turns times into fixed-width texts and compares calendar days. Fractions are cut toward zero,
 * never rounded up, and the conversions to integers saturate at the limits of the type. The
 * functions keep no state.
 */
#include "game/core/TimeTools.h"

#include <climits>
#include <cmath>

namespace game {

namespace {
// A float to a 32-bit int toward zero, without the undefined behaviour of an out-of-range cast.
int TruncToInt(double v) {
    if (std::isnan(v)) return 0;
    v = std::trunc(v);
    // INT_MAX and INT_MIN are exact as doubles, so these tests leave only values that the cast can
    // hold.
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}
long long TruncToInt64(double v) {
    if (std::isnan(v)) return 0;
    v = std::trunc(v);
    // The bound lies a little below the 64-bit limit, which a double cannot represent exactly, so
    // the cast stays in range.
    if (v >= 9.2e18) return LLONG_MAX;
    if (v <= -9.2e18) return LLONG_MIN;
    return static_cast<long long>(v);
}
std::string TwoDigits(long long v) { return v < 10 ? "0" + std::to_string(v) : std::to_string(v); }
}  // namespace

std::string TimeTools::GetMinuteTimeStr(int seconds) {
    if (seconds >= 3600) return "";
    int minutes = seconds / 60;
    int rest = seconds % 60;
    // Below 600 seconds the minutes have one digit and need the zero: 65 gives "01:05".
    std::string text = seconds < 600 ? "0" + std::to_string(minutes) : std::to_string(minutes);
    text += rest <= 9 ? ":0" + std::to_string(rest) : ":" + std::to_string(rest);
    return text;
}

std::string TimeTools::GetMillionSecondStr(float gameTime) {
    int w = TruncToInt(gameTime);
    std::string head = GetMinuteTimeStr(w);
    // The part after the whole second, scaled to sixtieths: 75.5 leaves 0.5, which becomes 30, so
    // the text is "01:15:30".
    float fraction = static_cast<float>(gameTime - static_cast<float>(w)) * 60.0f;
    int f = TruncToInt(fraction);
    std::string tail = f <= 9 ? "0" + std::to_string(f) : std::to_string(f);
    return head + ":" + tail;
}

std::string TimeTools::GetMinuteStrByTs(TimeSpan ts) {
    // Minutes are not wrapped at 60: 3725 seconds give "62:05".
    long long m = TruncToInt64(ts.count() / 60.0);
    long long s = TruncToInt64(ts.count()) % 60;
    std::string text = m < 10 ? "0" + std::to_string(m) : std::to_string(m);
    text += s < 10 ? ":0" + std::to_string(s) : ":" + std::to_string(s);
    return text;
}

std::string TimeTools::GetHourStrByTs(TimeSpan ts) {
    long long totalSeconds = TruncToInt64(ts.count());
    // Hours are not wrapped into days, while minutes and seconds are wrapped at 60: 90061 seconds
    // give "25:01:01".
    long long h = TruncToInt64(ts.count() / 3600.0);
    long long m = (totalSeconds / 60) % 60;
    long long s = totalSeconds % 60;
    return TwoDigits(h) + ":" + TwoDigits(m) + ":" + TwoDigits(s);
}

bool TimeTools::IsSameDay(DateTime t1, DateTime t2) {
    using namespace std::chrono;
    // Both times are floored to whole days without applying a time zone, so the day changes at
    // midnight UTC.
    return year_month_day{floor<days>(t1)} == year_month_day{floor<days>(t2)};
}

}  // namespace game
