#pragma once
// LanguageManager: every text the player reads, by key, in the chosen language. The current
// language is not held in memory: it lives in the preference store ("CUR_LANGUAGE_TYPE", by
// name, "CHINESE" when absent) and is read at every lookup.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/core/Singleton.h"
#include "game/data/LanguageData.h"
#include "game/data/LanguageType.h"

namespace game {

class LanguageManager : public Singleton<LanguageManager> {
public:
    // The table's "<n" mark as the line break a label shows.
    static std::string WithLineBreaks(const std::string& text);
    static constexpr const char* CUR_LANGUAGE_TYPE = "CUR_LANGUAGE_TYPE";
    // Shown in place of a text whose key is not in the table.
    static constexpr const char* MISSING_KEY_TEXT = "不存在的多语言key";
    // Shown for every key while the stored language is outside 1 to 6.
    static constexpr const char* MISSING_LANGUAGE_TEXT = "不存在的语言类型";

    // Keys the panels use.
    static constexpr const char* OK = "ok";
    static constexpr const char* PART = "part";
    static constexpr const char* LEVEL_NAME = "level_name";  // + level id
    static constexpr const char* MEMORIAL = "memorial";
    static constexpr const char* FSTEST_RECORD = "fastest_record";
    static constexpr const char* START = "start";
    static constexpr const char* START_GAME = "start_game";
    static constexpr const char* STORE_NOT_SAVED = "store_not_saved";
    static constexpr const char* STORE_DISK_FULL = "store_disk_full";
    static constexpr const char* STORE_SALVAGED = "store_salvaged";
    static constexpr const char* STORE_STARTED_AFRESH = "store_started_afresh";
    static constexpr const char* STORE_FOREIGN = "store_foreign";
    static constexpr const char* LEVEL_FILES_DAMAGED = "level_files_damaged";
    static constexpr const char* UNLOCK = "unlock";
    static constexpr const char* LANGUAGE_DESC = "language_desc";
    static constexpr const char* FEED_BACK = "feed_back";
    static constexpr const char* HINT = "hint";
    static constexpr const char* HINT_DESC_LANGUAGE = "hint_desc_language";  // + hint id
    static constexpr const char* GET_HINT = "get_hint";
    static constexpr const char* SHOP = "shop";
    static constexpr const char* COMPOSITE = "composite";
    static constexpr const char* CONGRATULATIONS = "congratulations";
    static constexpr const char* TIME = "time";
    static constexpr const char* REWARD = "reward";
    static constexpr const char* GET = "get";
    static constexpr const char* NO_THANKS = "no_thanks";
    static constexpr const char* PURCHASE_HINTS = "purchase_hints";
    static constexpr const char* ENSURE_PURCHASE_HINT_DESC = "ensure_purchase_hint_desc";
    static constexpr const char* YES = "yes";
    static constexpr const char* NO = "no";
    static constexpr const char* STORY_BG_1 = "STORY_BG_1";
    static constexpr const char* STORY_BG_2 = "STORY_BG_2";
    static constexpr const char* BGM = "bgm";
    static constexpr const char* SOUND = "sound";
    static constexpr const char* CONTINUE = "continue";
    static constexpr const char* QUIT_LEVEL = "quit_level";
    static constexpr const char* ON = "on";
    static constexpr const char* OFF = "off";
    static constexpr const char* OPTION = "option";
    static constexpr const char* GUIDE = "guide";
    static constexpr const char* NEXT = "next";
    static constexpr const char* GUIDE_LANGUAGE = "guide_language";  // + page index from 0
    static constexpr const char* STORY = "story";
    static constexpr const char* INPUT_YOUR_NAME = "input_your_name";

    std::vector<std::shared_ptr<LanguageData>> curLanguageData;  // file order

    // The key's text in the current language with "<n" turned into line breaks; the
    // placeholder MISSING_KEY_TEXT for a key that is not in the table (logged once per key).
    std::string GetLanguageByKey(const std::string& _key) const;
    // The first record with that key, or null.
    std::shared_ptr<LanguageData> GetLanguageDataByKey(const std::string& _key) const;
    void SetCurLanguage(LanguageType languageType);
    // How many languages there are (6); the settings panel cycles from 1 to this.
    int GetCurLanguageNum() const { return 6; }

    LanguageType curLanugageType() const;
    void SetCurLanugageType(LanguageType languageType) { SetCurLanguage(languageType); }

protected:
    void Awake() override;

private:
    void ReportOnce(const std::string& what) const;
    mutable std::set<std::string> reported_;
};

}  // namespace game
