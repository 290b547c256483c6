// Table reading by field name, faulty tables, and the prop, combination, hint, dialog,
// subtitle, video and product lookups.
#include <gtest/gtest.h>

#include "game/core/FatalContentError.h"
#include "game/app/GameEntry.h"
#include "game/data/CompositeDataManager.h"
#include "game/data/DialogDataManager.h"
#include "game/data/GamePropDatamanager.h"
#include "game/data/HintDataManager.h"
#include "game/data/IdListText.h"
#include "game/data/JsonTools.h"
#include "game/data/LevelDataManager.h"
#include "game/data/ProductDataManager.h"
#include "game/data/SubTitleDataManager.h"
#include "game/data/VideoDataManager.h"
#include "tests/game/core_test_env.h"

using namespace game;

namespace {

// ---------------------------------------------------------------- reading

TEST(JsonToolsTest, FieldsAreReadByNameWithDefaultsForMissingKeys) {
    std::string error;
    // The key "extra" matches no field and is skipped along with its array, and the empty object
    // still yields a record, filled with defaults.
    auto list = JsonTools::ToListObject<GamePropData>(
        R"([{"id": 4, "_nameKey": "pliers", "isCanGet": true, "propType": 1, "extra": [1, 2]}, {}])", "t", &error);
    // Stops the test here if a record is missing, since the lines below index into the list.
    ASSERT_EQ(list.size(), 2u) << error;
    EXPECT_EQ(list[0]->id, 4);
    EXPECT_EQ(list[0]->_nameKey, "pliers");
    EXPECT_TRUE(list[0]->isCanGet);
    EXPECT_FALSE(list[0]->isShow3D);
    EXPECT_EQ(list[1]->id, 0);
    EXPECT_EQ(list[1]->renderPath, "");

    auto sub = JsonTools::ToObject<SubTitleData>(R"({"id": 2, "showTime": 3, "hideTime": 1.5})");
    ASSERT_NE(sub, nullptr);
    EXPECT_FLOAT_EQ(sub->showTime, 3);  // an integer is a number too
    EXPECT_FLOAT_EQ(sub->hideTime, 1.5f);
}

TEST(JsonToolsTest, AValueOfTheWrongKindIsAFaultNamingTheRecordAndField) {
    struct Case {
        const char* json;
        const char* expect;
    } cases[] = {
        {R"([{"id": 1}, {"id": "2"}])", "record 2 (id \"2\"): field \"id\" should be an integer"},
        {R"([{"id": 1.5}])", "field \"id\" should be an integer"},
        {R"([{"id": 3000000000}])", "outside the 32-bit integer range"},
        {R"([{"isCanGet": 1}])", "field \"isCanGet\" should be true or false"},
        {R"([{"_nameKey": 7}])", "field \"_nameKey\" should be a text"},
        {R"([{"id": null}])", "found null"},
        {R"([7])", "record 1: should be an object"},
        {R"({"id": 1})", "must be a JSON array"},
        {"[{\"id\": 1},\n {\"id\" 2}]", "t.json:2:8: malformed JSON"},
        {"", "t.json:1:1: malformed JSON"},
        {R"([{"id": 1e400}])", "t.json: malformed JSON"},
    };
    for (const auto& c : cases) {
        std::string error;
        auto list = JsonTools::ToListObject<GamePropData>(c.json, "t.json", &error);
        EXPECT_TRUE(list.empty()) << c.json;
        // Compares only a part of the message, so the wording around it may change; the full text
        // is printed on failure.
        EXPECT_NE(error.find(c.expect), std::string::npos) << c.json << " gave: " << error;
    }
}

TEST(JsonToolsTest, RecordsWriteBackWithTheSameKeys) {
    LevelData l;
    l.id = 3;
    l.levelScene = "level3";
    std::string text = JsonTools::ToJson(l);
    // Reading the written text back checks both directions at once: a key spelled differently on
    // either side would leave a default here.
    auto back = JsonTools::ToObject<LevelData>(text);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->id, 3);
    EXPECT_EQ(back->levelScene, "level3");
    // The list overload writes a JSON array, the only top-level form that ToListObject accepts.
    std::vector<std::shared_ptr<LevelData>> list{std::make_shared<LevelData>(l)};
    EXPECT_EQ(JsonTools::ToListObject<LevelData>(JsonTools::ToJson(list)).size(), 1u);
}

TEST(IdListTextTest, PiecesAreSplitAtDoubleColonsSkippingEmptyOnes) {
    // "12::::17" holds an empty piece between its two separators, which is dropped. An empty text
    // is a valid list without ids, not a fault, and a leading minus belongs to the number.
    struct Case {
        const char* text;
        std::vector<int> ids;
    } cases[] = {
        {"12::17", {12, 17}}, {"12::::17", {12, 17}}, {"", {}}, {"::5::", {5}}, {"5", {5}}, {"-3::4", {-3, 4}},
    };
    for (const auto& c : cases) {
        // A new list for each case keeps ids from one text out of the comparison for the next.
        std::vector<int> ids;
        EXPECT_TRUE(IdListText::Parse(c.text, ids)) << c.text;
        EXPECT_EQ(ids, c.ids) << c.text;
    }
    std::vector<int> ids;
    // A single colon does not separate, so "12:17" is one piece that is no integer. The last text
    // is all digits but too large for an int.
    for (const char* bad : {"12:17", "a::1", "1.5", "99999999999"}) EXPECT_FALSE(IdListText::Parse(bad, ids)) << bad;
}

// ---------------------------------------------------------------- faulty and missing tables

class TableFaultTest : public gametest::GameTest {};

TEST_F(TableFaultTest, AMalformedTableIsReportedWithFileLineAndColumnAndLoadsNothing) {
    // The roots have to be switched before RegisterTables, because the tables are read while their
    // managers are registered.
    UseRoots({Fixtures("broken/syntax")});
    RegisterTables();
    ASSERT_TRUE(FatalContentError::HasError());
    std::string m = FatalContentError::Message();
    EXPECT_NE(m.find("broken/syntax/Jsons/LevelData.json:3:38: malformed JSON"), std::string::npos) << m;
    EXPECT_TRUE(LevelDataManager::Instance()->allLevelDataList.empty());
}

TEST_F(TableFaultTest, AFieldOfTheWrongKindIsReportedWithFileAndRecordAndLoadsNothing) {
    UseRoots({Fixtures("broken/kind")});
    RegisterTables();
    std::string m = FatalContentError::Message();
    // The text "2" is not turned into the number 2. The message gives both the position in the
    // file and the id, as either may be easier to search for.
    EXPECT_NE(m.find("broken/kind/Jsons/LevelData.json: record 2 (id 2): field \"levelNum\" should be an integer, "
                     "found the text \"2\""),
              std::string::npos)
        << m;
    EXPECT_TRUE(LevelDataManager::Instance()->allLevelDataList.empty());
}

TEST_F(TableFaultTest, MissingTablesAreEachNamedAndTheMenuIsNotOpened) {
    UseRoots({Fixtures("broken/none")});
    RegisterTables();
    auto messages = FatalContentError::Messages();
    // One message per table: loading goes on after the first fault, so all nine gaps are reported
    // in a single run.
    EXPECT_EQ(messages.size(), 9u);
    for (const char* table : {"LevelData", "GamePropData", "CompositeData", "HintData", "DialogData", "SubTitleData",
                              "VideoData", "ProductData", "LanguageData"})
        EXPECT_NE(FatalContentError::Message().find(std::string("Jsons/") + table + ": the table is missing"),
                  std::string::npos)
            << table;
    // Every manager still exists, with empty lists, so nothing crashes before the error screen.
    EXPECT_NE(ProductDataManager::Instance(), nullptr);
    EXPECT_TRUE(ProductDataManager::Instance()->curAllProductDatas.empty());
}

TEST_F(TableFaultTest, ARecipeWithAPieceThatIsNoNumberIsAFaultOfTheTable) {
    // Earlier roots win: the faulty recipe table comes from the first folder, and the tables
    // missing there come from the normal fixtures, so this is the one fault reported.
    UseRoots({Fixtures("broken/recipe"), Fixtures()});
    RegisterTables();
    std::string m = FatalContentError::Message();
    EXPECT_NE(m.find("CompositeData.json: record 2: field \"materialPropDatas\": \"seventeen\" is not a decimal integer"),
              std::string::npos)
        << m;
    // One bad recipe discards the whole table, including the good record before it.
    EXPECT_TRUE(CompositeDataManager::Instance()->allCompositeDataList.empty());
}

TEST_F(TableFaultTest, TheShippedTablesLoadWithoutAFault) {
    // Runs on the real asset folder, whose path the build supplies as a macro. A slip in a shipped
    // table therefore fails here, before the game is started.
    UseRoots({ROOMLOCK_ASSET_DIR});
    RegisterTables();
    EXPECT_FALSE(FatalContentError::HasError()) << FatalContentError::Message();
    EXPECT_FALSE(LevelDataManager::Instance()->allLevelDataList.empty());
    EXPECT_FALSE(GamePropDatamanager::Instance()->allPropDataList.empty());
}

// ---------------------------------------------------------------- lookups

class TableLookupTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        RegisterTables();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no lookup runs on
        // tables that did not load.
        ASSERT_FALSE(FatalContentError::HasError()) << FatalContentError::Message();
    }
    // An id without a prop puts a null pointer in its place; the list always has as many entries
    // as ids were given.
    std::vector<std::shared_ptr<GamePropData>> Props(std::initializer_list<int> ids) {
        std::vector<std::shared_ptr<GamePropData>> out;
        for (int id : ids) out.push_back(GamePropDatamanager::Instance()->GetDataById(id));
        return out;
    }
    int CompositeId(std::initializer_list<int> ids) {
        // A null result becomes -1, so one int can stand for both outcomes in the case table.
        auto p = CompositeDataManager::Instance()->CompositeGameProp(Props(ids));
        return p ? p->id : -1;
    }
};

TEST_F(TableLookupTest, PropsAreFoundByIdAndAMissingIdIsLoggedOnce) {
    auto p = GamePropDatamanager::Instance()->GetDataById(12);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->renderPath, "Prefabs/Wire");
    EXPECT_TRUE(p->isShow3D);
    // Asked twice to show that the answer stays null while the log gets one line, not one per
    // call.
    EXPECT_EQ(GamePropDatamanager::Instance()->GetDataById(999), nullptr);
    EXPECT_EQ(GamePropDatamanager::Instance()->GetDataById(999), nullptr);
    EXPECT_EQ(ErrorsContaining("no prop with id 999"), 1);
}

TEST_F(TableLookupTest, ACombinationNeedsExactlyTheRecipesPropsInAnyOrder) {
    // The match is on the full set: 12 alone is too little, and 12 and 17 with an extra 20 is too
    // much. Offering nothing also yields nothing.
    struct Case {
        std::initializer_list<int> offered;
        int yields;  // -1: nothing
    } cases[] = {
        {{17, 12}, 30}, {{12, 17}, 30},  // both orders; the earlier of two matching recipes wins
        {{12}, -1},     {{12, 17, 20}, -1},
        {{31, 20}, 12},                  // recipe written 20::::31
        {{20, 30}, -1},                  // the recipe names a prop that is not in the table
        {{}, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(CompositeId(c.offered), c.yields);

    // A record built by hand is enough here, since the check compares the offered ids with the
    // recipe text. Repeats count: 12, 12, 17 is three props against the two required.
    CompositeData doubled;
    doubled.materialPropDatas = "12::::17";
    EXPECT_TRUE(doubled.IsCanComposite({17, 12}));
    EXPECT_FALSE(doubled.IsCanComposite({12, 12, 17}));
}

TEST_F(TableLookupTest, HintsOfALevelComeSortedByTheirIndex) {
    // The argument is a level's id, not its number, as the levelId 102 of hint 15 shows. A level
    // without hints gives an empty list, while an unknown hint id gives null.
    auto hints = HintDataManager::Instance()->GetHintDataByLevel(101);
    ASSERT_EQ(hints.size(), 3u);
    EXPECT_EQ(hints[0]->hintIndex, 1);
    EXPECT_EQ(hints[1]->hintIndex, 2);
    EXPECT_EQ(hints[2]->hintIndex, 3);
    EXPECT_TRUE(HintDataManager::Instance()->GetHintDataByLevel(105).empty());
    EXPECT_EQ(HintDataManager::Instance()->GetDataById(15)->levelId, 102);
    EXPECT_EQ(HintDataManager::Instance()->GetDataById(16), nullptr);
}

TEST_F(TableLookupTest, OpeningDialogLinesKeepFileOrder) {
    auto* dialogs = DialogDataManager::Instance();
    auto lines = dialogs->GetOpenLevelDialogDatas(101);
    ASSERT_EQ(lines.size(), 3u);
    // The ids 3, 1, 2 are the order of the file; any sorting by id would break the conversation's
    // sequence.
    EXPECT_EQ(lines[0]->id, 3);
    EXPECT_EQ(lines[1]->id, 1);
    EXPECT_EQ(lines[2]->id, 2);
    EXPECT_TRUE(lines[0]->isBgRight);
    EXPECT_TRUE(dialogs->GetOpenLevelDialogDatas(109).empty());
    EXPECT_EQ(dialogs->GetDataById(10007)->languageKey, "nothing_happened");
    EXPECT_EQ(dialogs->GetDataById(42), nullptr);
    EXPECT_EQ(ErrorsContaining("no line with id 42"), 1);
}

TEST_F(TableLookupTest, AVideosSubtitlesAreReadFromItsIdList) {
    auto* videos = VideoDataManager::Instance();
    // The video stores only ids; the records come from the subtitle table, in the order of the
    // list. A video without subtitles gives an empty list.
    auto subs = videos->GetDataById(1)->GetSubTitleDatas();
    ASSERT_EQ(subs.size(), 2u);
    EXPECT_EQ(subs[0]->id, 5);
    EXPECT_EQ(subs[1]->id, 6);
    EXPECT_FLOAT_EQ(subs[1]->hideTime, 2.25f);
    EXPECT_TRUE(videos->GetDataById(2)->GetSubTitleDatas().empty());
    auto odd = videos->GetDataById(3)->GetSubTitleDatas();  // "::6::::9::", no subtitle 9
    // The unknown 9 is logged and left out rather than added as null, so callers can use every
    // entry.
    ASSERT_EQ(odd.size(), 1u);
    EXPECT_EQ(odd[0]->id, 6);
    EXPECT_EQ(ErrorsContaining("no subtitle with id 9"), 1);
}

TEST_F(TableLookupTest, ProductsAreFoundByIdAndByStoreIdentifier) {
    auto* products = ProductDataManager::Instance();
    EXPECT_EQ(products->curAllProductDatas.size(), 2u);
    EXPECT_EQ(products->GetDataById(2)->eyeNum, 1000);
    // The store identifier is a second, independent key and is compared exactly: the same text in
    // capitals finds nothing.
    EXPECT_EQ(products->GetDataByProductId("eyes.small")->id, 1);
    EXPECT_EQ(products->GetDataByProductId("EYES.SMALL"), nullptr);
    EXPECT_EQ(products->GetDataById(3), nullptr);
}

}  // namespace
