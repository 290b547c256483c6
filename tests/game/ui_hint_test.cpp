// Hint cards: locked and unlocked, video unlocks, buying with eyes.
#include <gtest/gtest.h>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/serialize/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/LanguageManager.h"
#include "game/data/HintData.h"
#include "game/data/PlayerPrefsTool.h"
#include "game/data/HintDataManager.h"
#include "game/data/LevelData.h"
#include "game/data/LevelDataManager.h"
#include "game/data/UserDataManager.h"
#include "game/level/LevelManager.h"
#include "game/native/DesktopPlugin.h"
#include "game/ui/HintPanel.h"
#include "game/ui/HintUi.h"
#include "game/ui/UIManager.h"
#include "tests/game/ui_test_env.h"

using game::UIType;

namespace uitest {

// Loads the start scene, makes level 1 the current level, and gives its tests ways to open the
// hint panel and read its cards. The tests set stored unlocks, eye counts or the current level,
// open the panel, tap through it, and then compare the cards with the hint records. Card order is
// expected to match the order of GetHintDataByLevel, so an index into one serves for the other.
class UiHintTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // A static switch, so it outlives the fixture: it goes on before the scene loads, and
        // TearDown turns it off again for whatever test follows.
        eng::SceneManager::SetDeterministic(true);
        ASSERT_TRUE(eng::SceneManager::LoadScene("start"));
        RegisterManagers();
        // The purchase test compares a message with its English wording, so the language must not
        // depend on the machine or on earlier settings.
        game::LanguageManager::Instance()->SetCurLanguage(game::LanguageType::ENGLISH);
        // Short enough for an advert to run out by itself well inside the three seconds the video
        // test waits for it.
        game::DesktopPlugin::videoSeconds = 0.3f;
        level1 = game::LevelDataManager::Instance()->GetLevelDataByLevelNum(1);
        ASSERT_NE(level1, nullptr);
        game::LevelManager::Instance()->curLeveldata = level1;
    }
    void TearDown() override {
        eng::SceneManager::SetDeterministic(false);
        UiTest::TearDown();
    }
    // The current level and any stored unlocks belong before this call; the tests read the cards
    // as they stand three frames after the panel is created.
    game::HintPanel* OpenHints() {
        auto* p = game::UIManager::Instance()->CreateUIAs<game::HintPanel>(UIType::HintPanel);
        harness->Frames(3);
        return p;
    }
    std::vector<game::HintUi*> Cards(game::HintPanel* p) {
        return p->hintUiRoot->gameObject->GetComponentsInChildren<game::HintUi>(true);
    }
    // 'L' locked, 'O' open, for the cards in order.
    std::string States(game::HintPanel* p) {
        std::string s;
        // A card counts as open only when its open root is on and its locked root is off. Both on
        // or both off also gives 'L', so a half-switched card cannot pass as open.
        for (auto* c : Cards(p)) s += c->openRoot->gameObject->IsActiveSelf() && !c->noOpenRoot->gameObject->IsActiveSelf() ? 'O' : 'L';
        return s;
    }
    std::shared_ptr<game::LevelData> level1;
};

TEST_F(UiHintTest, CardsFollowHintOrderAndStoredUnlocks) {
    auto hints = game::HintDataManager::Instance()->GetHintDataByLevel(level1->id);
    ASSERT_GE(hints.size(), 3u);
    hints[1]->SetUnlocked(true);
    auto* p = OpenHints();
    ASSERT_NE(p, nullptr);
    auto cards = Cards(p);
    ASSERT_EQ(cards.size(), hints.size());
    // Only the second hint was unlocked. With twelve hints this is "LO" followed by ten 'L'; the
    // size check above keeps the subtraction from wrapping below zero.
    EXPECT_EQ(States(p), "LO" + std::string(hints.size() - 2, 'L'));
    for (size_t i = 0; i < cards.size(); ++i) EXPECT_EQ(cards[i]->indexText->text, std::to_string(hints[i]->hintIndex));
    // The text key is built from the hint's id, not from its place in the list: id 102 gives
    // "hint_desc_language102".
    EXPECT_EQ(cards[1]->hintDesc->text,
              game::LanguageManager::Instance()->GetLanguageByKey("hint_desc_language" + std::to_string(hints[1]->id)));
    EXPECT_EQ(cards[1]->hintBgImage->sprite, cards[1]->openSprite);
    EXPECT_EQ(cards[0]->hintBgImage->sprite, cards[0]->noOpenSprite);
}

TEST_F(UiHintTest, EveryCardOfAPanelSetsItsHintInOneSizeThatFitsEveryLanguage) {
    auto* lang = game::LanguageManager::Instance();
    for (const auto& level : game::LevelDataManager::Instance()->allLevelDataList) {
        SCOPED_TRACE("level " + std::to_string(level->levelNum));
        game::LevelManager::Instance()->curLeveldata = level;
        for (auto& hint : game::HintDataManager::Instance()->GetHintDataByLevel(level->id)) hint->SetUnlocked(true);
        auto* p = OpenHints();
        ASSERT_NE(p, nullptr);
        auto cards = Cards(p);
        ASSERT_FALSE(cards.empty());
        EXPECT_GT(p->hintTextSize, 0);
        for (auto* card : cards) {
            eng::Text* desc = card->hintDesc;
            EXPECT_EQ(desc->fontSize, p->hintTextSize);
            EXPECT_FALSE(desc->resizeTextForBestFit) << "no card shrinks on its own";
            auto record = lang->GetLanguageDataByKey("hint_desc_language" + std::to_string(card->curHintData->id));
            ASSERT_NE(record, nullptr);
            // Each translation is put straight into the text while the current language stays
            // English, so the size the panel chose once is tried against all six.
            for (int t = 1; t <= 6; t++) {
                desc->text = *record->TextOf(static_cast<game::LanguageType>(t));
                EXPECT_TRUE(desc->layout().fits) << "hint " << card->curHintData->id << " in language " << t << " at size " << desc->fontSize;
            }
        }
        // Closes this level's panel and runs two frames before the next pass changes the level and
        // opens a new one.
        p->CloseThis(nullptr);
        harness->Frames(2);
    }
}

TEST_F(UiHintTest, LevelWithoutHintsShowsAnEmptyList) {
    auto none = std::make_shared<game::LevelData>();
    // An id no hint is expected to belong to; the panel must still open, just without cards.
    none->id = 9999;
    game::LevelManager::Instance()->curLeveldata = none;
    auto* p = OpenHints();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(Cards(p).empty());
}

TEST_F(UiHintTest, VideoUnlocksOnlyWhenWatchedAndNeverForAnOpenCard) {
    auto* p = OpenHints();
    auto cards = Cards(p);
    ASSERT_GE(cards.size(), 2u);
    // Closed early: still locked.
    ASSERT_TRUE(TapUi(cards[0]->gameObject));
    ASSERT_TRUE(harness->RunUntil([] { return game::DesktopPlugin::IsAdvertShown(); }, 2));
    ASSERT_TRUE(game::DesktopPlugin::PressClose());
    // One second outlasts the 0.3 second advert, so an unlock granted late, at the time it would
    // have ended, would be noticed here.
    harness->Seconds(1);
    EXPECT_FALSE(cards[0]->curHintData->IsUnlocked());
    // Watched: open for good.
    ASSERT_TRUE(TapUi(cards[0]->gameObject));
    ASSERT_TRUE(harness->RunUntil([] { return game::DesktopPlugin::IsAdvertShown(); }, 2));
    // Nobody presses close this time: the advert has to end by itself, which is what counts as
    // watched.
    ASSERT_TRUE(harness->RunUntil([] { return !game::DesktopPlugin::IsAdvertShown(); }, 3));
    harness->Frames(2);
    EXPECT_TRUE(cards[0]->curHintData->IsUnlocked());
    EXPECT_EQ(States(p)[0], 'O');
    // An open card plays no advert.
    ASSERT_TRUE(TapUi(cards[0]->gameObject));
    harness->Frames(5);
    EXPECT_FALSE(game::DesktopPlugin::IsAdvertShown());
}

TEST_F(UiHintTest, BuyingWithEyesNeedsEnoughEyes) {
    auto* user = game::UserDataManager::Instance();
    auto* p = OpenHints();
    auto cards = Cards(p);
    ASSERT_GE(cards.size(), 1u);
    game::HintUi* card = cards[0];
    int price = card->curHintData->price;
    ASSERT_GT(price, 0);
    EXPECT_FALSE(p->ensurePurchaseRoot->IsActiveSelf());
    ASSERT_NE(card->buyBtn, nullptr);
    ASSERT_TRUE(TapUi(card->buyBtn));
    EXPECT_TRUE(p->ensurePurchaseRoot->IsActiveSelf());
    EXPECT_EQ(p->ensureEyeNumText->text, std::to_string(price));
    EXPECT_FALSE(game::DesktopPlugin::IsAdvertShown());  // the buy button is not the advert offer

    // One eye short is the tightest refusal: neither the eyes nor the lock may change, and the box
    // has to stay up because the next try taps the same button.
    user->SetCurEyeNum(price - 1);
    ASSERT_TRUE(TapUi(p->yesBtn));
    EXPECT_EQ(p->ensureTipText->text, "Not enough eyes");
    EXPECT_EQ(user->CurEyeNum(), price - 1);
    EXPECT_FALSE(card->curHintData->IsUnlocked());

    // Five eyes above the price, so exactly five must remain: at a price of 10, 15 goes down to 5.
    user->SetCurEyeNum(price + 5);
    ASSERT_TRUE(TapUi(p->yesBtn));
    EXPECT_EQ(user->CurEyeNum(), 5);
    EXPECT_TRUE(card->curHintData->IsUnlocked());
    EXPECT_FALSE(p->ensurePurchaseRoot->IsActiveSelf());
    EXPECT_EQ(States(p)[0], 'O');

    // "No" just hides the box.
    p->OnBuyHint(cards.back());
    ASSERT_TRUE(TapUi(p->noBtn));
    EXPECT_FALSE(p->ensurePurchaseRoot->IsActiveSelf());
    EXPECT_EQ(user->CurEyeNum(), 5);
}

// The series became one nudge and one answer per step of the level's chart, under new ids. A
// player who had unlocked an old hint (stored as IS_HINT_UNLOCKED1 ... IS_HINT_UNLOCKED30, three
// per level) keeps what it told: the new hints of the steps it covered read as unlocked.
TEST_F(UiHintTest, ASaveFromBeforeTheStepSeriesKeepsEveryHintItUnlocked) {
    auto* hints = game::HintDataManager::Instance();
    // Returns the ids in the level's hint order, so the comparisons below check order as well as
    // membership.
    auto unlockedOf = [&](int levelId) {
        std::vector<int> out;
        for (auto& h : hints->GetHintDataByLevel(levelId))
            if (h->IsUnlocked()) out.push_back(h->id);
        return out;
    };
    // Level 1's old hints: the chain and where the halves are; putting the pliers together
    // and cutting; the box, the fire and the door.
    struct Case {
        int oldId;
        std::vector<int> unlocked;
    };
    const Case cases[] = {{1, {101, 102, 103, 104}}, {2, {105, 106, 107, 108}}, {3, {109, 110, 111, 112}}};
    for (const Case& c : cases) {
        // Flags from the previous case would add up otherwise: the second case would report 101 to
        // 108 instead of 105 to 108.
        eng::PlayerPrefs::DeleteAll();
        game::PlayerPrefsTool::SetBool("IS_HINT_UNLOCKED" + std::to_string(c.oldId), true);
        EXPECT_EQ(unlockedOf(1), c.unlocked) << "old hint " << c.oldId;
    }
    // Every old hint of every level still unlocks something of its own level, and nothing else.
    for (int oldId = 1; oldId <= 30; oldId++) {
        eng::PlayerPrefs::DeleteAll();
        game::PlayerPrefsTool::SetBool("IS_HINT_UNLOCKED" + std::to_string(oldId), true);
        // Three old ids per level, by integer division: 1 to 3 give level 1, 4 gives level 2, and
        // 30 gives 29 / 3 + 1 = 10.
        int level = (oldId - 1) / 3 + 1;
        EXPECT_FALSE(unlockedOf(level).empty()) << "old hint " << oldId << " of level " << level;
        for (int other = 1; other <= 10; other++) {
            if (other == level) continue;
            EXPECT_TRUE(unlockedOf(other).empty()) << "old hint " << oldId << " opens level " << other;
        }
        EXPECT_EQ(hints->GetDataById(oldId), nullptr) << "old ids are not reused: their flags would open a new hint";
    }
    // The cards show it; a hint unlocked under its new id stays so as well.
    eng::PlayerPrefs::DeleteAll();
    game::PlayerPrefsTool::SetBool("IS_HINT_UNLOCKED2", true);
    hints->GetDataById(111)->SetUnlocked(true);
    auto* p = OpenHints();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(States(p), "LLLLOOOOLLOL") << "old hint 2 opens cards 5 to 8; hint 111 is card 11";
}

}  // namespace uitest
