#pragma once
// Time texts of the level records and the result panel.
#include <chrono>
#include <string>

namespace game {

class TimeTools {
public:
    using TimeSpan = std::chrono::duration<double>;  // seconds
    using DateTime = std::chrono::system_clock::time_point;

    // MM:SS; the empty text from 3600 seconds on.
    static std::string GetMinuteTimeStr(int seconds);
    // MM:SS:FF with FF in sixtieths of a second (the record and result time text).
    static std::string GetMillionSecondStr(float gameTime);
    // MM:SS from the whole minutes of the span (may exceed 59).
    static std::string GetMinuteStrByTs(TimeSpan ts);
    // HH:MM:SS from the whole hours of the span (may exceed 23).
    static std::string GetHourStrByTs(TimeSpan ts);
    // Same calendar day (year, month and day of the values as given).
    static bool IsSameDay(DateTime t1, DateTime t2);
};

}  // namespace game
