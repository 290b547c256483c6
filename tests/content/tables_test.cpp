// The shipped game tables: every table parses with the fields its record reads, ids are unique,
// and every reference between tables (and from the level scripts' named ids) resolves. The loader
// turns a missing or misspelt key into a zero value without a word, so these checks are the only
// place such a slip is caught.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

// Both the loading in SetUpTestSuite and the shape check walk this list. A table left out of it is
// never loaded, and asking for it through Table throws.
const char* const kTables[] = {"LevelData", "GamePropData", "CompositeData", "HintData", "DialogData",
                               "SubTitleData", "VideoData", "ProductData", "LanguageData"};

// Spelt exactly as the keys stand in the records, "TraiditionCn" included. The field list in the
// first test repeats these names, so renaming a column means changing the data and both lists
// together.
const char* const kLanguageColumns[] = {"Chinese", "English", "TraiditionCn", "Japan", "French", "Portuguese"};

// Gives a discarded value both for a file that can't be opened and for text that doesn't parse,
// instead of throwing. A discarded value is not an array, so the first test reports either case
// under the table's name.
json ReadJson(const std::string& name) {
    std::ifstream in(std::string(ROOMLOCK_ASSET_DIR) + "/Jsons/" + name + ".json", std::ios::binary);
    if (!in) return json::value_t::discarded;
    std::stringstream text;
    text << in.rdbuf();
    return json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
}

class Tables : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, so the files are read a single time and every
    // test looks at the same parsed copy.
    static void SetUpTestSuite() {
        for (const char* name : kTables) tables[name] = ReadJson(name);
        looks = ReadJson("PropLooks");
    }

    // Uses at(), because operator[] would quietly add an empty entry for a mistyped table name and
    // loops over it would then check nothing.
    static const json& Table(const std::string& name) { return tables.at(name); }

    // Collects ids for membership checks only. Repeated ids collapse into one and a row without an
    // id counts as 0; IdsAndKeysAreUnique and the field check are what report those rows.
    static std::set<int> Ids(const std::string& name) {
        std::set<int> ids;
        for (const json& row : Table(name)) ids.insert(row.value("id", 0));
        return ids;
    }

    // Scans the rows in order and returns the first match, or null when there is none. The pointer
    // leads into the shared table, so it holds only as long as that table is left unchanged.
    static const json* LanguageRow(const std::string& key) {
        for (const json& row : Table("LanguageData"))
            if (row.value("key", "") == key) return &row;
        return nullptr;
    }

    // Splits a list such as "4::8" into {4, 8}. Empty pieces are dropped, so "4::" gives {4} and
    // an empty text gives an empty list, which callers must check for themselves.
    static std::vector<int> SplitIds(const std::string& text) {
        std::vector<int> ids;
        size_t start = 0;
        // The bound includes the size so that the last piece is read too. With "4::8" start goes
        // 0, 3, 6: the piece at 3 finds no further separator, takes the rest, and 6 lies past the
        // size of 4, which ends the loop.
        while (start <= text.size()) {
            size_t end = text.find("::", start);
            if (end == std::string::npos) end = text.size();
            std::string piece = text.substr(start, end - start);
            if (!piece.empty()) {
                // A non-fatal check, since the fatal ASSERT forms return without a value and can't
                // be used in a function that returns one. A bad piece is reported and then still
                // converted by atoi.
                EXPECT_TRUE(std::all_of(piece.begin(), piece.end(), [](char c) { return c >= '0' && c <= '9'; }))
                    << "not a decimal id: '" << piece << "' in '" << text << "'";
                ids.push_back(std::atoi(piece.c_str()));
            }
            start = end + 2;
        }
        return ids;
    }

    // Filled by SetUpTestSuite and only read afterwards. Several tests keep pointers into these
    // values, so a test that changed them could leave such pointers dangling and would also affect
    // the tests after it.
    static inline std::map<std::string, json> tables;
    static inline json looks;
};

enum class Kind { Int, Number, Text, Bool };

// Int accepts whole numbers only, so 2.0 fails it because the parser stores it as floating point.
// Number accepts both 2 and 2.5, which suits the times of subtitles and videos.
bool HasKind(const json& v, Kind kind) {
    switch (kind) {
        case Kind::Int: return v.is_number_integer();
        case Kind::Number: return v.is_number();
        case Kind::Text: return v.is_string();
        case Kind::Bool: return v.is_boolean();
    }
    return false;
}

TEST_F(Tables, EveryTableIsAnArrayOfRecordsCarryingEveryFieldWithItsType) {
    struct Field {
        const char* table;
        const char* field;
        Kind kind;
    };
    // Each entry is checked against every row of its table, so a field has to be present even
    // where its value is zero or false. A field added to a record is covered only once it is
    // listed here.
    const Field fields[] = {
        {"LevelData", "id", Kind::Int}, {"LevelData", "levelNum", Kind::Int}, {"LevelData", "difficult", Kind::Int},
        {"LevelData", "levelScene", Kind::Text}, {"LevelData", "unlockType", Kind::Int},
        {"LevelData", "unlockPrice", Kind::Int},
        {"GamePropData", "id", Kind::Int}, {"GamePropData", "_nameKey", Kind::Text},
        {"GamePropData", "atlasName", Kind::Text}, {"GamePropData", "spriteName", Kind::Text},
        {"GamePropData", "renderPath", Kind::Text}, {"GamePropData", "isCanGet", Kind::Bool},
        {"GamePropData", "propType", Kind::Int}, {"GamePropData", "itemId", Kind::Int},
        {"GamePropData", "isShow3D", Kind::Bool},
        {"CompositeData", "materialPropDatas", Kind::Text}, {"CompositeData", "compositeData", Kind::Int},
        {"HintData", "id", Kind::Int}, {"HintData", "levelId", Kind::Int}, {"HintData", "hintIndex", Kind::Int},
        {"HintData", "price", Kind::Int},
        {"DialogData", "id", Kind::Int}, {"DialogData", "languageKey", Kind::Text},
        {"DialogData", "atlasName", Kind::Text}, {"DialogData", "spriteName", Kind::Text},
        {"DialogData", "levelId", Kind::Int}, {"DialogData", "isFormatName", Kind::Bool},
        {"DialogData", "isBgRight", Kind::Bool},
        {"SubTitleData", "id", Kind::Int}, {"SubTitleData", "languageKey", Kind::Text},
        {"SubTitleData", "showTime", Kind::Number}, {"SubTitleData", "hideTime", Kind::Number},
        {"VideoData", "id", Kind::Int}, {"VideoData", "videoName", Kind::Text},
        {"VideoData", "subTitleDataStrs", Kind::Text}, {"VideoData", "endTime", Kind::Number},
        {"ProductData", "id", Kind::Int}, {"ProductData", "productId", Kind::Text},
        {"ProductData", "productType", Kind::Int}, {"ProductData", "eyeNum", Kind::Int},
        {"LanguageData", "key", Kind::Text}, {"LanguageData", "Chinese", Kind::Text},
        {"LanguageData", "English", Kind::Text}, {"LanguageData", "TraiditionCn", Kind::Text},
        {"LanguageData", "Japan", Kind::Text}, {"LanguageData", "French", Kind::Text},
        {"LanguageData", "Portuguese", Kind::Text},
    };
    // The shape is settled for all tables before any field is looked up. The fatal checks stop the
    // test here, because field messages about something that isn't an array of objects would only
    // hide the real cause.
    for (const char* name : kTables) {
        const json& table = Table(name);
        ASSERT_TRUE(table.is_array()) << name << ".json is missing or is not a JSON array";
        EXPECT_FALSE(table.empty()) << name;
        for (const json& row : table) ASSERT_TRUE(row.is_object()) << name << ": " << row.dump();
    }
    for (const Field& f : fields)
        for (const json& row : Table(f.table))
            EXPECT_TRUE(row.contains(f.field) && HasKind(row[f.field], f.kind))
                << f.table << "." << f.field << " missing or of the wrong type in " << row.dump();
}

// Compares values by their dumped JSON text, so numbers and strings go through the same set and
// the number 1 stays distinct from the string "1". Two rows that both lack the field dump as null
// and count as a repeat.
TEST_F(Tables, IdsAndKeysAreUnique) {
    struct Unique {
        const char* table;
        const char* field;
    };
    const Unique uniques[] = {{"LevelData", "id"},       {"LevelData", "levelNum"},     {"GamePropData", "id"},
                              {"GamePropData", "spriteName"}, {"HintData", "id"},   {"DialogData", "id"},
                              {"SubTitleData", "id"},    {"VideoData", "id"},           {"ProductData", "id"},
                              {"ProductData", "productId"}, {"LanguageData", "key"}};
    for (const Unique& u : uniques) {
        std::set<std::string> seen;
        for (const json& row : Table(u.table))
            EXPECT_TRUE(seen.insert(row.value(u.field, json()).dump()).second)
                << u.table << "." << u.field << " repeats " << row.value(u.field, json()).dump();
    }
}

TEST_F(Tables, EveryLanguageRecordHasSixTextsWithLineBreaksWrittenAsMarks) {
    for (const json& row : Table("LanguageData"))
        for (const char* column : kLanguageColumns) {
            std::string text = row.value(column, "");
            // An empty text and one made up only of spaces and tabs both give npos, so either
            // counts as missing.
            EXPECT_FALSE(text.find_first_not_of(" \t") == std::string::npos)
                << row.value("key", "?") << " has no " << column << " text";
            EXPECT_EQ(text.find('\n'), std::string::npos) << row.value("key", "?") << " " << column
                                                          << ": write line breaks as <n";
        }
}

TEST_F(Tables, EveryLanguageKeyThatThePanelsAndTablesNameExists) {
    // These keys are written out by hand, so a new fixed key is checked only after it joins the
    // list. The keys that come from table rows are added below and follow the data by themselves.
    std::vector<std::string> keys = {
        "ok", "part", "memorial", "fastest_record", "start", "start_game", "unlock", "language_desc", "feed_back",
        "hint", "get_hint", "shop", "composite", "congratulations", "time", "reward", "get", "no_thanks",
        "purchase_hints", "ensure_purchase_hint_desc", "yes", "no", "STORY_BG_1", "STORY_BG_2", "bgm", "sound",
        "continue", "quit_level", "on", "off", "option", "guide", "next", "story", "input_your_name"};
    for (int page = 0; page < 5; page++) keys.push_back("guide_language" + std::to_string(page));
    // Level names are built from the row's id, not from its levelNum: the row with id 3 needs the
    // key "level_name3". Hint texts below follow the same pattern with the hint's id.
    for (const json& row : Table("LevelData")) keys.push_back("level_name" + std::to_string(row.value("id", 0)));
    for (const json& row : Table("HintData")) keys.push_back("hint_desc_language" + std::to_string(row.value("id", 0)));
    for (const json& row : Table("GamePropData")) keys.push_back(row.value("_nameKey", ""));
    for (const json& row : Table("DialogData")) keys.push_back(row.value("languageKey", ""));
    for (const json& row : Table("SubTitleData")) keys.push_back(row.value("languageKey", ""));
    for (const std::string& key : keys) EXPECT_NE(LanguageRow(key), nullptr) << "no language record for '" << key << "'";
}

TEST_F(Tables, PropAndDialogIdsThatTheLevelScriptsNameExist) {
    // Copied by hand from the ids in use, so the gaps are expected. An id that a script starts to
    // use has to be added here before this test can guard it.
    const int propIds[] = {4,  8,  16, 18, 21, 22, 23, 24, 27, 28, 29, 30, 31, 32, 34, 35,
                           36, 37, 39, 43, 45, 46, 47, 48, 49, 52, 54, 56, 58, 59, 60, 61};
    std::set<int> props = Ids("GamePropData");
    for (int id : propIds) EXPECT_TRUE(props.count(id)) << "prop " << id;
    std::set<int> dialogs = Ids("DialogData");
    // The range includes both ends, which makes 26 dialogs. A gap anywhere in it fails, even
    // though the table itself could have one without breaking the uniqueness check.
    for (int id = 10001; id <= 10026; id++) EXPECT_TRUE(dialogs.count(id)) << "dialog " << id;
    std::set<int> videos = Ids("VideoData");
    EXPECT_TRUE(videos.count(1) && videos.count(2)) << "START_VIDEO and END_VIDEO";
}

TEST_F(Tables, PropRowsFollowTheArtConventions) {
    // Maps each sprite name to its row in PropLooks. The pointers stay valid because the shared
    // data doesn't change while the test runs.
    std::map<std::string, const json*> lookBySprite;
    for (const json& look : looks) lookBySprite[look.value("spriteName", "")] = &look;
    for (const json& row : Table("GamePropData")) {
        std::string sprite = row.value("spriteName", "");
        EXPECT_EQ(row.value("atlasName", ""), "PropIcons") << sprite;
        EXPECT_EQ(row.value("renderPath", ""), "Prefabs/Props/" + sprite);
        EXPECT_TRUE(!sprite.empty() && std::all_of(sprite.begin(), sprite.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        })) << "sprite names are lower snake case: '" << sprite << "'";
        // The two defaults differ on purpose of the comparison: a row lacking both fields compares
        // -1 with 0 and fails, where equal defaults would let it pass.
        EXPECT_EQ(row.value("itemId", -1), row.value("id", 0)) << sprite;
        int type = row.value("propType", 0);
        EXPECT_TRUE(type == 1 || type == 2) << sprite << " has propType " << type;
        auto look = lookBySprite.find(sprite);
        // Fatal because the next line dereferences the iterator, which must not be the end of the
        // map.
        ASSERT_NE(look, lookBySprite.end()) << "PropLooks has no row for " << sprite;
        EXPECT_FALSE(look->second->value("look", "").empty()) << sprite;
    }
    // By now every prop is known to have a look row. As sprite names are unique among props, equal
    // counts leave no room for a surplus or repeated row in PropLooks.
    EXPECT_EQ(looks.size(), Table("GamePropData").size()) << "PropLooks holds rows for props that do not exist";
}

TEST_F(Tables, CombinationsNameExistingPropsAndNoRecipeHidesAnother) {
    std::set<int> props = Ids("GamePropData");
    std::set<std::vector<int>> recipes;
    for (const json& row : Table("CompositeData")) {
        std::vector<int> materials = SplitIds(row.value("materialPropDatas", ""));
        EXPECT_GE(materials.size(), 2u) << row.dump();
        for (int id : materials) EXPECT_TRUE(props.count(id)) << "material " << id << " in " << row.dump();
        EXPECT_TRUE(props.count(row.value("compositeData", 0))) << "product of " << row.dump();
        // Sorting makes the order of materials irrelevant: "8::4" and "4::8" both become {4, 8}
        // and collide. A material listed twice stays twice, so {4, 4, 8} is a different recipe
        // from {4, 8}.
        std::sort(materials.begin(), materials.end());
        // The first matching recipe wins, so a second one with the same materials could never be made.
        EXPECT_TRUE(recipes.insert(materials).second) << "same materials as an earlier recipe: " << row.dump();
    }
}

TEST_F(Tables, LevelsAreNumberedOneToTenEachWithItsSceneOpeningAndHints) {
    std::set<int> numbers;
    std::set<int> levelIds = Ids("LevelData");
    for (const json& row : Table("LevelData")) {
        int n = row.value("levelNum", 0);
        numbers.insert(n);
        EXPECT_EQ(row.value("levelScene", ""), "level" + std::to_string(n));
    }
    // The set catches a missing number or one outside the range, but two levels sharing a number
    // would collapse into one entry. IdsAndKeysAreUnique covers that case through levelNum.
    EXPECT_EQ(numbers, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));

    std::map<int, std::set<int>> hintIndices;
    for (const json& row : Table("HintData")) {
        int level = row.value("levelId", 0);
        EXPECT_TRUE(levelIds.count(level)) << "hint of unknown level: " << row.dump();
        EXPECT_TRUE(hintIndices[level].insert(row.value("hintIndex", 0)).second) << "repeated index: " << row.dump();
        EXPECT_GT(row.value("price", 0), 0) << row.dump();
    }
    for (int level : levelIds) {
        // Hints are numbered 1, 2, ... within their level.
        std::set<int> expected;
        // Builds the run the indices should form from their count alone. Indices {1, 2, 4} have
        // size 3, so {1, 2, 3} is expected and the gap shows up as a mismatch.
        for (int i = 1; i <= static_cast<int>(hintIndices[level].size()); i++) expected.insert(i);
        EXPECT_FALSE(hintIndices[level].empty()) << "level " << level << " has no hint";
        EXPECT_EQ(hintIndices[level], expected) << "level " << level;
    }

    int openingLines = 0;
    for (const json& row : Table("DialogData")) {
        int level = row.value("levelId", 0);
        // A levelId of 0 is accepted as a dialog tied to no level; any other value has to be the
        // id of a level row.
        EXPECT_TRUE(level == 0 || levelIds.count(level)) << "dialog of unknown level: " << row.dump();
        if (level == 1) openingLines++;
    }
    EXPECT_GE(openingLines, 2) << "level 1 opens with a dialog of several lines";
}

TEST_F(Tables, EachLevelHidesTwoOrThreeMemorialProps) {
    // Memorial props reach a level only through its scene, so the prop looks keep which level each belongs to.
    std::map<std::string, int> typeBySprite;
    for (const json& row : Table("GamePropData")) typeBySprite[row.value("spriteName", "")] = row.value("propType", 0);
    std::map<int, int> memorials;
    for (const json& look : looks) {
        std::string sprite = look.value("spriteName", "");
        json levels = look.value("levels", json::array());
        EXPECT_FALSE(levels.empty()) << sprite << " names no level";
        // A look whose sprite no prop uses reads as type 0 here and is skipped like any prop that
        // isn't a memorial. PropRowsFollowTheArtConventions reports such rows.
        if (typeBySprite[sprite] != 2) continue;
        EXPECT_EQ(levels.size(), 1u) << "memorial " << sprite << " belongs to one level";
        // Counts per level named in the look: a memorial with levels [3] adds one to memorials[3].
        for (const json& level : levels) memorials[level.get<int>()]++;
    }
    for (const json& row : Table("LevelData")) {
        // Looks name levels by levelNum, so the counts are read by that and not by the row's id. A
        // level without memorials reads as 0 and fails the lower bound.
        int level = row.value("levelNum", 0);
        EXPECT_GE(memorials[level], 2) << "level " << level;
        EXPECT_LE(memorials[level], 3) << "level " << level;
    }
}

TEST_F(Tables, VideosShowSubtitlesThatExistBeforeTheyClose) {
    std::map<int, const json*> subtitles;
    for (const json& row : Table("SubTitleData")) subtitles[row.value("id", 0)] = &row;
    std::map<int, std::string> names;
    for (const json& video : Table("VideoData")) {
        names[video.value("id", 0)] = video.value("videoName", "");
        std::vector<int> ids = SplitIds(video.value("subTitleDataStrs", ""));
        EXPECT_FALSE(ids.empty()) << video.dump();
        // Below any valid time, so a first subtitle shown at 0 passes the strict comparison. After
        // that each one must start later than the one before, and equal start times fail.
        float lastShow = -1.0f;
        for (int id : ids) {
            auto found = subtitles.find(id);
            ASSERT_NE(found, subtitles.end()) << "subtitle " << id << " of " << video.dump();
            float show = found->second->value("showTime", 0.0f);
            float hide = found->second->value("hideTime", 0.0f);
            EXPECT_GT(show, lastShow) << "subtitles in showing order: " << id;
            EXPECT_GT(hide, 0.0f) << id;
            // hideTime counts from the moment the subtitle appears, not from the start of the
            // video. One shown at 2 with hideTime 3 is gone at 5, so the video's endTime must be
            // at least 5.
            EXPECT_LE(show + hide, video.value("endTime", 0.0f)) << "subtitle " << id << " outlives its video";
            lastShow = show;
        }
    }
    // A video missing from the table gives an empty name here, so the comparison fails instead of
    // throwing.
    EXPECT_EQ(names[1], "story1");
    EXPECT_EQ(names[2], "story2");
}

TEST_F(Tables, ShopProductsEachHoldEyes) {
    // A missing eyeNum reads as 0 and fails the same check as a product that really holds none.
    for (const json& row : Table("ProductData")) {
        EXPECT_GT(row.value("eyeNum", 0), 0) << row.dump();
        EXPECT_FALSE(row.value("productId", "").empty()) << row.dump();
    }
}

}  // namespace
