// Localisation: lookups in the stored language, line breaks, placeholders, cycling.
#include <gtest/gtest.h>

#include "engine/prefs/PlayerPrefs.h"
#include "game/data/LanguageManager.h"
#include "tests/game/core_test_env.h"

using namespace game;

namespace {

// Each test starts with an empty preference store and freshly loaded tables, so a language chosen
// in one test does not reach the next. The manager pointer is fetched again every time because the
// world it belongs to is new.
class LanguageTest : public gametest::GameTest {
protected:
    void SetUp() override {
        // Has to run first: registering the tables needs the world and the resource roots it sets
        // up.
        GameTest::SetUp();
        RegisterTables();
        lang = LanguageManager::Instance();
    }
    LanguageManager* lang = nullptr;
};

TEST_F(LanguageTest, AFreshInstallationSpeaksSimplifiedChinese) {
    EXPECT_EQ(lang->curLanugageType(), LanguageType::CHINESE);
    EXPECT_EQ(lang->GetLanguageByKey("hello"), "你好");
}

TEST_F(LanguageTest, EachLanguageReadsItsOwnColumn) {
    struct Case {
        LanguageType type;
        const char* text;
        const char* stored;
    } cases[] = {
        {LanguageType::ENGLISH, "Hello", "ENGLISH"},     {LanguageType::TRADITIONCN, "妳好", "TRADITIONCN"},
        {LanguageType::JAPAN, "こんにちは", "JAPAN"},     {LanguageType::FRENCH, "Bonjour", "FRENCH"},
        {LanguageType::PORTUGUESE, "Olá", "PORTUGUESE"}, {LanguageType::CHINESE, "你好", "CHINESE"},
    };
    // The choice is stored under the enumerator's name, not its number, and the very next lookup
    // already uses the new column.
    for (const auto& c : cases) {
        lang->SetCurLanguage(c.type);
        EXPECT_EQ(eng::PlayerPrefs::GetString("CUR_LANGUAGE_TYPE", ""), c.stored);
        EXPECT_EQ(lang->GetLanguageByKey("hello"), c.text);
    }
}

TEST_F(LanguageTest, TheMarkerBecomesALineBreak) {
    EXPECT_EQ(lang->GetLanguageByKey("two_lines"), "一\n二");
    // A "<" standing directly before the break is ordinary text and must survive.
    EXPECT_EQ(lang->GetLanguageByKey("angle"), "a<\nb");
    lang->SetCurLanguage(LanguageType::FRENCH);
    EXPECT_EQ(lang->GetLanguageByKey("two_lines"), "un\ndeux");
}

TEST_F(LanguageTest, KeysMatchExactlyAndTheFirstRecordWins) {
    EXPECT_EQ(lang->GetLanguageByKey("twice"), "first");
    // Differs from the existing key "hello" only in its capital, and that is enough to miss. The
    // answer is a visible placeholder text, not an empty string.
    EXPECT_EQ(lang->GetLanguageByKey("Hello"), "不存在的多语言key");
    EXPECT_EQ(lang->GetLanguageByKey("nope"), "不存在的多语言key");
    EXPECT_EQ(lang->GetLanguageByKey("nope"), "不存在的多语言key");
    // Two lookups of the same missing key leave one error in the log.
    EXPECT_EQ(ErrorsContaining("no key \"nope\""), 1);
    // The record lookup answers null where the text lookup gives the placeholder, so its callers
    // must check.
    EXPECT_EQ(lang->GetLanguageDataByKey("Hello"), nullptr);
}

TEST_F(LanguageTest, StoredLanguagesOutsideTheTableAreSurvived) {
    // A number is accepted as a language value even without a column for it, and gives the
    // "unknown language type" text. A missing key is noticed before the language, so "nope" keeps
    // its own message. A name that cannot be read falls back to Chinese.
    eng::PlayerPrefs::SetString("CUR_LANGUAGE_TYPE", "7");
    EXPECT_EQ(lang->GetLanguageByKey("hello"), "不存在的语言类型");
    EXPECT_EQ(lang->GetLanguageByKey("nope"), "不存在的多语言key");
    eng::PlayerPrefs::SetString("CUR_LANGUAGE_TYPE", "KLINGON");
    EXPECT_EQ(lang->curLanugageType(), LanguageType::CHINESE);
    EXPECT_EQ(lang->GetLanguageByKey("hello"), "你好");
}

TEST_F(LanguageTest, ARecordWithoutTheLanguagesTextShowsTheChineseOne) {
    lang->SetCurLanguage(LanguageType::ENGLISH);
    EXPECT_EQ(lang->GetLanguageByKey("chinese_only"), "只有中文");
}

TEST_F(LanguageTest, CyclingThroughEveryLanguageComesBackToTheFirst) {
    // Must stop the test on failure, because the count is the divisor below.
    ASSERT_EQ(lang->GetCurLanguageNum(), 6);
    std::vector<std::string> seen;
    int cur = static_cast<int>(lang->curLanugageType());
    for (int step = 0; step < 6; step++) {
        // Languages are numbered from 1, so 6 % 6 + 1 wraps to 1 while 3 % 6 + 1 gives 4.
        cur = cur % lang->GetCurLanguageNum() + 1;  // the settings panel's "next"
        lang->SetCurLanguage(static_cast<LanguageType>(cur));
        seen.push_back(lang->GetLanguageByKey("hello"));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Hello", "妳好", "こんにちは", "Bonjour", "Olá", "你好"}));
}

TEST_F(LanguageTest, TheLanguageSurvivesARestart) {
    lang->SetCurLanguage(LanguageType::FRENCH);
    eng::PlayerPrefs::Close();  // the store is reopened from its file, as in the next run
    EXPECT_EQ(lang->GetLanguageByKey("hello"), "Bonjour");
}

}  // namespace
