// Utilities: count texts, decimal cutting, time texts, random numbers, time scale, resources.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <set>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/serialize/Prefab.h"
#include "engine/time/Time.h"
#include "game/core/ScriptObjectManager.h"
#include "game/core/TimeTools.h"
#include "game/core/Util.h"
#include "tests/game/core_test_env.h"

using namespace game;

namespace {

TEST(UtilNumbers, NumChangeDisPlayShortensCountsAndCutsNeverRoundingUp) {
    struct Case {
        int64_t gold;
        const char* text;
    } cases[] = {
        {0, "0"},          {999, "999"},          {1000, "1K"},           {1234, "1.23K"},
        {1999, "1.99K"},   {999999, "999.99K"},   {1000000, "1M"},        {2500000, "2.5M"},
        {1000000000, "1B"}, {1000000000000, "1T"}, {-1, "0"},             {-1000000, "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(Util::NumChangeDisPlay(c.gold), c.text) << c.gold;
}

// Returns the rounded-down number behind the short text: 1234 is shown as 1.23K, so the value is
// 1230. Below 1000 nothing is lost, and negatives become 0 here as well.
TEST(UtilNumbers, NumChangeDisGivesTheCountTheDisplayShows) {
    struct Case {
        int64_t price, value;
    } cases[] = {
        {-5, 0}, {0, 0}, {999, 999}, {1000, 1000}, {1234, 1230}, {1999, 1990}, {2500000, 2500000},
    };
    for (const auto& c : cases) EXPECT_EQ(Util::NumChangeDis(c.price), c.value) << c.price;
}

// Cutting goes toward zero on both sides: -1.256 kept to 2 places is -1.25, and -1.99 kept to 0 is
// -1. Asking for more places than the number has leaves it as it is, as 1.5 with 3 shows.
TEST(UtilNumbers, DecimalsAreCountedAndCutFromTheNumbersText) {
    struct Case {
        float num;
        int keep;
        float cut;
    } cases[] = {
        {2.5f, 0, 2}, {1.99f, 0, 1}, {-1.99f, 0, -1}, {1.5f, 3, 1.5f}, {1.256f, 2, 1.25f},
        {-1.256f, 2, -1.25f}, {7, 2, 7}, {0.000015f, 5, 0.00001f}, {12345678, 2, 12345678},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(Util::GetValueInterDecim(c.num, c.keep), c.cut) << c.num;

    // Only digits after the point count: 1.25 has two, a whole number has none, and the minus sign
    // of -0.5 adds nothing.
    EXPECT_EQ(Util::GetValueDecim(1.25f), 2);
    EXPECT_EQ(Util::GetValueDecim(3), 0);
    EXPECT_EQ(Util::GetValueDecim(-0.5f), 1);
    EXPECT_EQ(Util::GetValueDecim(0.000015f), 6);  // counted as written out, not as "1.5E-05"
    EXPECT_EQ(Util::FloatText(1.23f), "1.23");
    EXPECT_EQ(Util::FloatText(100), "100");
}

TEST(UtilTime, MinuteAndRecordTexts) {
    // The mm:ss form ends below one hour: 3599 is the last value with a text, and 3600 gives an
    // empty one.
    struct Minute {
        int seconds;
        const char* text;
    } minutes[] = {{0, "00:00"}, {59, "00:59"}, {75, "01:15"}, {600, "10:00"}, {605, "10:05"}, {3599, "59:59"}, {3600, ""}};
    for (const auto& c : minutes) EXPECT_EQ(TimeTools::GetMinuteTimeStr(c.seconds), c.text) << c.seconds;

    // The last pair counts sixtieths of a second, not hundredths: 0.5 s is 30, 0.25 s is 15 and
    // 0.1 s is 6. It is cut, not rounded, so 59.999 ends in 59. From an hour on the minute part is
    // empty, which leaves just ":30" for 3600.5.
    struct Record {
        float time;
        const char* text;
    } records[] = {{0, "00:00:00"}, {75.5f, "01:15:30"}, {59.999f, "00:59:59"}, {12.1f, "00:12:06"},
                   {61.25f, "01:01:15"}, {3600.5f, ":30"}};
    for (const auto& c : records) EXPECT_EQ(TimeTools::GetMillionSecondStr(c.time), c.text) << c.time;
}

TEST(UtilTime, SpanTexts) {
    using std::chrono::hours, std::chrono::minutes, std::chrono::seconds;
    // The largest unit of each text is not wrapped: 30 h 2 min is 30 x 60 + 2 = 1802 minutes in
    // the short form, and the long form shows 30 hours rather than a day and 6.
    struct Case {
        TimeTools::TimeSpan span;
        const char* minuteText;
        const char* hourText;
    } cases[] = {
        {seconds(0), "00:00", "00:00:00"},
        {seconds(65), "01:05", "00:01:05"},
        {minutes(75) + seconds(9), "75:09", "01:15:09"},
        {hours(30) + minutes(2) + seconds(40), "1802:40", "30:02:40"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TimeTools::GetMinuteStrByTs(c.span), c.minuteText);
        EXPECT_EQ(TimeTools::GetHourStrByTs(c.span), c.hourText);
    }
}

TEST(UtilTime, SameDayComparesTheDateOnly) {
    using namespace std::chrono;
    // The pairs separate date from distance: almost 24 hours apart is still one day, one hour
    // across midnight is not, and the same month and day in another year is not either.
    sys_days day = year{2024} / March / 5;
    EXPECT_TRUE(TimeTools::IsSameDay(day + hours(0), day + hours(23) + minutes(59)));
    EXPECT_FALSE(TimeTools::IsSameDay(day + hours(23), day + hours(24)));
    EXPECT_FALSE(TimeTools::IsSameDay(day, sys_days(year{2025} / March / 5)));
}

TEST(UtilMisc, TimestampIsTheCurrentUnixSecond) {
    // The clock is read on both sides of the call, so the text must lie between the two readings;
    // one second of slack is allowed at the upper end.
    long long before = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch()).count();
    std::string text = Util::GetTimestamp();
    long long after = std::chrono::duration_cast<std::chrono::seconds>(
                          std::chrono::system_clock::now().time_since_epoch()).count();
    ASSERT_FALSE(text.empty());
    // Checked separately because atoll stops quietly at the first character that is no digit.
    EXPECT_EQ(text.find_first_not_of("0123456789"), std::string::npos) << text;
    long long value = std::atoll(text.c_str());
    EXPECT_GE(value, before);
    EXPECT_LE(value, after + 1);
}

TEST(UtilMisc, RandomNumIncludesBothEnds) {
    for (int i = 0; i < 50; i++) EXPECT_EQ(Util::RandomNum(3, 3), 3);
    std::set<int> seen;
    // Stops as soon as all six values have turned up. The cap of 2000 draws keeps the loop finite,
    // and with an even spread missing a value in that many is practically impossible.
    for (int i = 0; i < 2000 && seen.size() < 6; i++) {
        int v = Util::RandomNum(1, 6);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 6);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 6u);
    // An inclusive upper end at INT_MAX leaves no room for computing max + 1, which would
    // overflow. Only the lower bound needs checking, since an int cannot exceed INT_MAX.
    int wide = Util::RandomNum(INT_MAX - 1, INT_MAX);
    EXPECT_GE(wide, INT_MAX - 1);
}

TEST(UtilMisc, TimeScaleIsClampedToZeroToOne) {
    struct Case {
        float in, out;
    } cases[] = {{2, 1}, {-1, 0}, {0.5f, 0.5f}, {0, 0}, {1, 1}};
    for (const auto& c : cases) {
        Util::SetTimeScale(c.in);
        EXPECT_FLOAT_EQ(eng::Time::timeScale(), c.out) << c.in;
    }
    // The time scale is global and this plain TEST has no fixture to reset it, so the order
    // matters: ending with ContinueGame leaves it at 1 for whatever runs next.
    Util::PauseGame();
    EXPECT_EQ(eng::Time::timeScale(), 0);
    Util::ContinueGame();
    EXPECT_EQ(eng::Time::timeScale(), 1);
}

// Unlike the plain tests above, these need the fixture's resource roots, preference store and
// captured log.
class UtilResourceTest : public gametest::GameTest {};

TEST_F(UtilResourceTest, AMissingTemplateAnswersNullWithTheSharedMessage) {
    // A template that does exist is loaded first, so the null that follows is down to the path and
    // not to an unusable resource root.
    EXPECT_NE(Util::GetGameObjectByPath("Prefabs/Pooled"), nullptr);
    EXPECT_EQ(Util::GetGameObjectByPath("Prefabs/NoSuchThing"), nullptr);
    EXPECT_EQ(ErrorsContaining("resource下对应路径的资源不存在！Prefabs/NoSuchThing"), 1);
    EXPECT_EQ(Util::GetObjectByPath<eng::TextAsset>("Videos/none"), nullptr);
    EXPECT_EQ(ErrorsContaining("Videos/none"), 1);
}

TEST_F(UtilResourceTest, AMissingStoredDataObjectStaysCachedAsNull) {
    auto* m = ScriptObjectManager::Instance();
    // Asked twice on purpose: the second call meets the entry left by the first and must answer
    // null again.
    EXPECT_EQ(m->GetScriptObjectByName("Nothing"), nullptr);
    EXPECT_EQ(m->GetScriptObjectByName("Nothing"), nullptr);
    EXPECT_EQ(m, ScriptObjectManager::Instance());
}

TEST_F(UtilResourceTest, VibrationHonoursTheSwitch) {
    Util::ShakeMobile();
    EXPECT_EQ(LinesContaining("vibrate"), 1);
    // With the key absent the first call vibrated. Once the switch is 1 the count stays at 1, so
    // the second call logged nothing.
    eng::PlayerPrefs::SetInt("IS_CLOSE_VIBRATE", 1);
    Util::ShakeMobile();
    EXPECT_EQ(LinesContaining("vibrate"), 1);
}

}  // namespace
