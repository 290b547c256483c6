// Main menu, level selection, settings, options and shop as a player uses them.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/serialize/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/scene/Transform.h"
#include "game/audio/AudioManager.h"
#include "game/audio/AudioObject.h"
#include "game/core/AtlasManager.h"
#include "game/data/LanguageManager.h"
#include "game/data/LevelData.h"
#include "game/data/LevelDataManager.h"
#include "game/data/ProductDataManager.h"
#include "game/level/LevelManager.h"
#include "game/native/DesktopPlugin.h"
#include "game/ui/CreditsList.h"
#include "game/ui/MainUi.h"
#include "game/ui/OptionPanel.h"
#include "game/ui/ScenesManager.h"
#include "game/ui/SelectLevelPanel.h"
#include "game/ui/SelectLevelUi.h"
#include "game/ui/SettingPanel.h"
#include "game/ui/ShopItem.h"
#include "game/ui/ShopPanel.h"
#include "game/ui/UIManager.h"
#include "tests/game/ui_test_env.h"

using game::UIManager;
using game::UIType;

namespace uitest {

// Opens the menu panels in the "start" scene, works them mostly by taps through the harness, and
// checks labels, sprites, sound switches, the UI stack and the scene that results. SetUp registers
// the managers before fetching the UI, audio and language singletons that the tests share. A
// typical test opens a panel, taps a control, lets a frame pass where the change needs one, and
// reads the panel or manager back. The level selection fixture builds on this one and starts with
// its ten cards already open.
class UiMenuTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        eng::SceneManager::SetDeterministic(true);
        ASSERT_TRUE(eng::SceneManager::LoadScene("start"));
        RegisterManagers();
        ui = UIManager::Instance();
        audio = game::AudioManager::Instance();
        lang = game::LanguageManager::Instance();
        // Several tests compare literal English labels such as "Start game", "Level3" and "Off",
        // so the language must be fixed before a panel is opened.
        lang->SetCurLanguage(game::LanguageType::ENGLISH);
        // Keeps the advert shorter than the 0.5 seconds that WatchAdvert lets pass; change the two
        // together.
        game::DesktopPlugin::videoSeconds = 0.3f;
    }
    void TearDown() override {
        // The handler is static and a test registers a lambda that holds a reference to its own
        // local counter. Dropping it here keeps a later menu from calling into a finished test.
        game::MainUi::oepnHandler = nullptr;
        eng::SceneManager::SetDeterministic(false);
        UiTest::TearDown();
    }
    // Runs two frames after creating the panel so that it is set up before the test reads or taps
    // it. The result can be null, which is why most callers assert on it first.
    template <class T>
    T* Open(UIType type) {
        T* panel = ui->CreateUIAs<T>(type);
        harness->Frames(2);
        return panel;
    }
    std::string Text(const std::string& path) {
        eng::GameObject* o = Ui(path);
        auto* t = o ? o->GetComponent<eng::Text>() : nullptr;
        return t ? t->text : "<missing " + path + ">";
    }
    bool Shown(const std::string& path) {
        eng::GameObject* o = Ui(path);
        return o && o->IsActiveInHierarchy();
    }
    // The tests compare the returned pointer with the one an image holds, so they check for the
    // same sprite object and not for equal pictures.
    std::shared_ptr<eng::Sprite> Sprite(const char* name) {
        return game::AtlasManager::Instance()->GetSpriteByName("UICommon", name);
    }
    // Waits for the desktop advert, then lets it run to its end or closes it early.
    bool WatchAdvert(bool toTheEnd) {
        if (!harness->RunUntil([] { return game::DesktopPlugin::IsAdvertShown(); }, 2)) return false;
        // The return value is that of the close press itself; the caller runs further frames if it
        // wants to see what follows.
        if (!toTheEnd) return game::DesktopPlugin::PressClose();
        // 0.5 seconds outlasts the 0.3 second advert set in SetUp; the wait after it covers the
        // time the advert needs to leave the screen.
        harness->Seconds(0.5f);
        return harness->RunUntil([] { return !game::DesktopPlugin::IsAdvertShown(); }, 3);
    }
    UIManager* ui = nullptr;
    game::AudioManager* audio = nullptr;
    game::LanguageManager* lang = nullptr;
};

// ---- main menu

TEST_F(UiMenuTest, SoundButtonSwitchesMusicAndEffectsTogether) {
    // The two switches start out different on purpose: music on, effects off. Flipping each on its
    // own would give music off and effects on, while the button must bring both to off with the
    // first tap and both to on with the second.
    audio->SetIsCloseBGM(false);
    audio->SetIsCloseSound(true);
    auto* menu = Open<game::MainUi>(UIType::MainUi);
    ASSERT_NE(menu, nullptr);
    // If the atlas lacked this sprite, the lookup would give null, and the comparison below could
    // pass with a null sprite on the button.
    ASSERT_NE(Sprite("voiceClose"), nullptr);
    // The second tap is tried only if the first one fails. Two successful taps would flip the
    // switches back.
    ASSERT_TRUE(TapUi("MainUi(Clone)/voiceBtn") || TapUi(menu->voiceBtn->gameObject));
    EXPECT_TRUE(audio->IsCloseBGM());
    EXPECT_TRUE(audio->IsCloseSound());
    EXPECT_EQ(menu->voiceBtn->sprite, Sprite("voiceClose"));
    ASSERT_TRUE(TapUi(menu->voiceBtn->gameObject));
    EXPECT_FALSE(audio->IsCloseBGM());
    EXPECT_FALSE(audio->IsCloseSound());
    EXPECT_EQ(menu->voiceBtn->sprite, Sprite("voiceOpen"));
}

TEST_F(UiMenuTest, OpenHandlerRunsOnceOnTheNextMenuOnly) {
    int runs = 0;
    game::MainUi::RegistOpenHandler([&] { runs++; });
    Open<game::MainUi>(UIType::MainUi);
    EXPECT_EQ(runs, 1);
    // The first menu is taken off the stack and given a frame to go, so the next Open builds a new
    // menu. The count stays at 1 because the first opening used the handler up.
    ui->PopAll();
    harness->Frame();
    Open<game::MainUi>(UIType::MainUi);
    EXPECT_EQ(runs, 1);
}

TEST_F(UiMenuTest, MenuButtonsOpenTheirPanelsAndLanguageChangeReachesTheMenu) {
    auto* menu = Open<game::MainUi>(UIType::MainUi);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->startGameText->text, "Start game");
    ASSERT_TRUE(TapUi(menu->settingBtn));
    harness->Frame();
    auto top = ui->PeekUi();
    ASSERT_TRUE(top && top->type == UIType::SettingPanel);
    auto* settings = top->As<game::SettingPanel>();
    ASSERT_TRUE(TapUi(settings->rightBtn));  // English -> traditional Chinese
    EXPECT_EQ(lang->curLanugageType(), game::LanguageType::TRADITIONCN);
    // The menu lies under the settings panel at this point, so this shows that a language change
    // also reaches panels that are not on top.
    EXPECT_EQ(menu->startGameText->text, lang->GetLanguageByKey("start_game"));
    EXPECT_EQ(settings->curLanguage->text, "繁體中文");
    harness->Tap(eng::Vec2(20, 20));  // the backdrop, outside the panel's body
    harness->Frame();
    EXPECT_EQ(ui->PeekUi()->type, UIType::MainUi);
    ASSERT_TRUE(TapUi(menu->startGameText->gameObject));
    EXPECT_EQ(ui->PeekUi()->type, UIType::SelectLevelPanel);
    ui->PopUi();
    harness->Frame();
    ASSERT_TRUE(TapUi(menu->shopBtn));
    EXPECT_EQ(ui->PeekUi()->type, UIType::ShopPanel);
}

// The pointer is a hand over every control that answers a click, and the arrow over panel
// bodies, plain texts and the backdrop that closes a panel.
TEST_F(UiMenuTest, ThePointerIsAHandOverEveryControlThatAnswersAClick) {
    auto* menu = Open<game::MainUi>(UIType::MainUi);
    ASSERT_NE(menu, nullptr);
    // The pointer is fed first and the frame run after it, because the cursor shape is read as
    // that frame left it.
    auto handAt = [&](eng::Vec2 at) {
        eng::Input::FeedMouseMove(at);
        harness->Frame();
        return eng::Application::HandCursor();
    };
    // Probes the centre of the object's world rectangle, so whatever lies on top at that point
    // decides the answer.
    auto handOver = [&](eng::GameObject* o) { return o && handAt(eng::RectTransform::Of(o)->WorldRect().center()); };
    EXPECT_TRUE(handOver(menu->startGameText->gameObject)) << "the start text";
    EXPECT_TRUE(handOver(menu->settingBtn)) << "the gear";
    EXPECT_TRUE(handOver(menu->shopBtn));
    EXPECT_TRUE(handOver(menu->voiceBtn->gameObject));
    EXPECT_FALSE(handAt(eng::Vec2(5, 5))) << "the room behind the menu";

    ASSERT_TRUE(TapUi(menu->settingBtn));
    harness->Frame();
    auto* settings = ui->PeekUi()->As<game::SettingPanel>();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(handOver(settings->rightBtn));
    EXPECT_TRUE(handOver(settings->transform->Find("Container/closeBtn")->gameObject));
    EXPECT_FALSE(handOver(settings->titleText->gameObject)) << "the panel's body around its title";
    EXPECT_FALSE(handAt(eng::Vec2(5, 5))) << "the backdrop closes the panel but is no control";
    // The gear is still in place under the panel, but the panel covers it, so the hand must not
    // show through.
    EXPECT_FALSE(handOver(menu->settingBtn)) << "the menu's gear under the panel";
}

// ---- settings

TEST_F(UiMenuTest, TheSettingsPanelClosesWithItsCloseButton) {
    Open<game::MainUi>(UIType::MainUi);
    auto* settings = Open<game::SettingPanel>(UIType::SettingPanel);
    ASSERT_NE(settings, nullptr);
    eng::Transform* close = settings->transform->Find("Container/closeBtn");
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(TapUi(close->gameObject));
    harness->Frame();
    EXPECT_EQ(ui->PeekUi()->type, UIType::MainUi);
    EXPECT_FALSE(ui->Check(UIType::SettingPanel));
}

// Languages run from 1 to 6 and both helpers take the count as their second argument. Left of 1 is
// 6 and right of 6 is 1, while in between they move by one, as from 2 to 3 or from 4 to 3.
TEST_F(UiMenuTest, LanguageCycleWrapsAtBothEnds) {
    struct Case {
        int from;
        bool right;
        int expect;
    } cases[] = {{1, false, 6}, {6, true, 1}, {2, true, 3}, {4, false, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(c.right ? game::SettingPanel::RightLanguage(c.from, 6) : game::SettingPanel::LeftLanguage(c.from, 6),
                  c.expect)
            << c.from;
    auto* settings = Open<game::SettingPanel>(UIType::SettingPanel);
    ASSERT_NE(settings, nullptr);
    // With six languages, five steps right from English end one step left of it, at Chinese; a
    // sixth would come back to English.
    for (int i = 0; i < 5; ++i) settings->OnClickRight(nullptr);
    EXPECT_EQ(lang->curLanugageType(), game::LanguageType::CHINESE);
    EXPECT_EQ(settings->titleText->text, "设置");
    EXPECT_EQ(settings->bgmText->text, lang->GetLanguageByKey("bgm") + ":");
}

TEST_F(UiMenuTest, SwitchObjectsShowTheStateAndFlipIt) {
    audio->SetIsCloseBGM(false);
    audio->SetIsCloseSound(false);
    auto* s = Open<game::SettingPanel>(UIType::SettingPanel);
    ASSERT_NE(s, nullptr);
    // Each switch is a pair of objects of which one is active at a time. A test therefore taps the
    // object that is showing, and the tap swaps the pair.
    EXPECT_TRUE(s->bgmOn->IsActiveSelf());
    EXPECT_FALSE(s->bgmOff->IsActiveSelf());
    ASSERT_TRUE(TapUi(s->bgmOn));
    EXPECT_TRUE(audio->IsCloseBGM());
    EXPECT_FALSE(s->bgmOn->IsActiveSelf());
    EXPECT_TRUE(s->bgmOff->IsActiveSelf());
    // The switches here are independent, unlike the single sound button of the main menu, so
    // turning the music off must leave the effects alone.
    EXPECT_FALSE(audio->IsCloseSound());
    ASSERT_TRUE(TapUi(s->soundOn));
    EXPECT_TRUE(audio->IsCloseSound());
    ASSERT_TRUE(TapUi(s->soundOff));
    EXPECT_FALSE(audio->IsCloseSound());
    // The labels read the state's words.
    EXPECT_EQ(s->bgmOff->GetComponentInChildren<eng::Text>(true)->text, "Off");
}

TEST_F(UiMenuTest, CreditsOpenFromTheSettingsAsAListByLicence) {
    auto* s = Open<game::SettingPanel>(UIType::SettingPanel);
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->creditsRoot, nullptr);
    EXPECT_FALSE(s->creditsRoot->IsActiveSelf());
    ASSERT_TRUE(TapUi(s->creditsBtn));
    EXPECT_TRUE(s->creditsRoot->IsActiveSelf());
    eng::Transform* content = s->creditsRoot->transform()->Find("Scroll View/Viewport/Content");
    EXPECT_EQ(content->Find("Text")->gameObject->GetComponent<eng::Text>()->text, lang->GetLanguageByKey("credits_intro"));
    // One heading per licence, each followed by its works; the shipped furniture under its own.
    std::vector<std::string> headings;
    std::string under;  // the heading the Scopia door is listed under
    int doors = 0;
    // The list is flat: headings and works are siblings, and a work belongs to the last heading
    // before it. The order of the children therefore carries the grouping, and each child needs a
    // Text of its own.
    for (int i = 0; i < content->childCount(); i++) {
        eng::GameObject* row = content->GetChild(i)->gameObject;
        const std::string& text = row->GetComponent<eng::Text>()->text;
        if (row->name == "licence") headings.push_back(text);
        // Both assignments hang on the one condition through the comma. Taking the last heading
        // relies on a licence row having come before the first work.
        if (row->name == "work" && text == "Door  \u2014  Scopia") doors++, under = headings.back();
    }
    // Comparing whole vectors checks the order of the headings as well, and a heading shown twice
    // would also fail.
    std::vector<std::string> expected;
    for (const auto& g : game::CreditsList::Load()) expected.push_back(g.licence);
    EXPECT_EQ(headings, expected);
    EXPECT_GE(headings.size(), 3u) << "CC BY, CC BY US, public domain at least";
    EXPECT_EQ(doors, 1) << "two door models of one author are one line";
    EXPECT_EQ(under, "Creative Commons Attribution 3.0 Unported (CC BY 3.0)");
    ASSERT_TRUE(TapUi(s->creditsRoot->transform()->Find("closeBtn")->gameObject));
    EXPECT_FALSE(s->creditsRoot->IsActiveSelf());
    EXPECT_EQ(ui->PeekUi()->type, UIType::SettingPanel);
}

// ---- level selection

class UiLevelSelectTest : public UiMenuTest {
protected:
    // The count of ten is asserted because Card and States rely on it: card numbers go up to 10
    // and the expected strings have ten characters. Tests in this fixture begin with the selection
    // panel open and no menu beneath it.
    void SetUp() override {
        UiMenuTest::SetUp();
        panel = Open<game::SelectLevelPanel>(UIType::SelectLevelPanel);
        ASSERT_NE(panel, nullptr);
        ASSERT_EQ(panel->allSelectUis.size(), 10u);
    }
    // Card numbers start at 1 as on the screen, so Card(3) is element 2. The index is not checked
    // here; n must be from 1 to 10.
    game::SelectLevelUi* Card(int n) { return panel->allSelectUis[n - 1].Get(); }
    // 'S' start, 'U' unlock, '-' neither, for cards 1..10.
    std::string States() {
        std::string s;
        for (auto& c : panel->allSelectUis) {
            bool start = c->startBtn->IsActiveSelf(), unlock = c->unlockBtn->IsActiveSelf();
            // A card showing both buttons gives '!', which none of the expected strings contain,
            // so that state fails the comparison.
            s += start && unlock ? '!' : start ? 'S' : unlock ? 'U' : '-';
        }
        return s;
    }
    game::SelectLevelPanel* panel = nullptr;
};

TEST_F(UiLevelSelectTest, FreshInstallationShowsOnePlayableAndOneUnlockable) {
    EXPECT_EQ(States(), "SU--------");
    for (int n = 1; n <= 10; ++n) {
        // A card may come without a lock icon, and such a card is passed over. Where there is one,
        // it shows from card 3 on: card 2 is not playable yet either, but it carries the unlock
        // button instead.
        if (Card(n)->lockIcon) {
            EXPECT_EQ(Card(n)->lockIcon->IsActiveSelf(), n >= 3) << n;
        }
    }
    for (auto& c : panel->allSelectUis) {
        EXPECT_EQ(c->fastestTimeText->text, "Best time:--:--:--");
        EXPECT_EQ(c->memorialImages.size(), 3u);
        for (eng::Image* m : c->memorialImages) EXPECT_NE(m->sprite, Sprite("memorialGet"));
    }
    EXPECT_EQ(Card(3)->titleText->text, "Level3");
    EXPECT_EQ(Card(3)->levelNameText->text, lang->GetLanguageByKey("level_name" + std::to_string(Card(3)->curLevelData->id)));
    EXPECT_EQ(panel->titleText->text, "Story");
}

// The states go from "SU--------" to "SSU-------": card 2 turns from unlockable to playable, and
// the offer moves on to card 3. The advert has to run to its end before either happens.
TEST_F(UiLevelSelectTest, WatchedVideoUnlocksTheCardAndOffersTheNext) {
    ASSERT_TRUE(TapUi(Card(2)->unlockBtn));
    ASSERT_TRUE(WatchAdvert(true));
    EXPECT_EQ(States(), "SSU-------");
}

TEST_F(UiLevelSelectTest, AdvertClosedEarlyChangesNothing) {
    ASSERT_TRUE(TapUi(Card(2)->unlockBtn));
    ASSERT_TRUE(WatchAdvert(false));
    // The extra second gives a late reward time to arrive, so the unchanged states are not just a
    // matter of reading them too early.
    harness->Seconds(1);
    EXPECT_EQ(States(), "SU--------");
    EXPECT_FALSE(Card(1)->curLevelData->IsHavePass());
}

TEST_F(UiLevelSelectTest, RecordsShowOnTheCard) {
    auto level = Card(1)->curLevelData;
    level->SetCurMostMemorial(2);
    level->UpdateMostSpeed(75.5f);
    // The records were written straight into the level data, so the card is told to read them
    // again. With 2 memorials out of 3, images 0 and 1 take the "memorialGet" sprite and image 2
    // does not.
    Card(1)->RefreshUi();
    EXPECT_EQ(Card(1)->memorialImages[0]->sprite, Sprite("memorialGet"));
    EXPECT_EQ(Card(1)->memorialImages[1]->sprite, Sprite("memorialGet"));
    EXPECT_NE(Card(1)->memorialImages[2]->sprite, Sprite("memorialGet"));
    // The expected time comes from the level's own formatting, so only the prefix is fixed here
    // and not how 75.5 seconds are written.
    EXPECT_EQ(Card(1)->fastestTimeText->text, "Best time:" + level->GetMostSpeed());
}

TEST_F(UiLevelSelectTest, StartLoadsTheLevelSceneThroughTheLoadingPanel) {
    auto level = Card(1)->curLevelData;
    level->levelScene = "ui_quick";  // a small stand-in for the level's scene
    ASSERT_TRUE(TapUi(Card(1)->startBtn));
    EXPECT_EQ(game::LevelManager::Instance()->curLeveldata, level);
    // The scene manager holds the requested name from the moment of the request, while the active
    // scene changes only later, which the wait below checks.
    EXPECT_EQ(game::ScenesManager::Instance()->curScene, "ui_quick");
    EXPECT_TRUE(ui->Check(UIType::LoadingPanel));
    ASSERT_TRUE(harness->RunUntil([] { return eng::SceneManager::GetActiveSceneName() == "ui_quick"; }, 5));
    // An empty stack means that the loading panel has gone too, and not just the panels that were
    // open before it.
    EXPECT_EQ(ui->StackCount(), 0u);
}

TEST_F(UiLevelSelectTest, ClosingOverTheMenuBringsTheMenuMusicBack) {
    // The fixture opened the selection panel with nothing beneath it. The stack is rebuilt with
    // the main menu first, because closing the selection must uncover a menu for its music to
    // return.
    ui->PopAll();
    harness->Frame();
    Open<game::MainUi>(UIType::MainUi);
    panel = Open<game::SelectLevelPanel>(UIType::SelectLevelPanel);
    auto* bgm = audio->GetAudioByRootName("BGM");
    auto* select = audio->GetAudioByRootName("selectLevel");
    ASSERT_TRUE(bgm && select);
    // Both audio objects exist at once here, with the menu's one silent under the selection panel.
    // The same two pointers are read again after the close, so the music resumes on the object it
    // had before.
    EXPECT_FALSE(bgm->IsPlaying());
    EXPECT_TRUE(select->IsPlaying());
    ASSERT_TRUE(TapUi(panel->backBtn));
    EXPECT_EQ(ui->PeekUi()->type, UIType::MainUi);
    EXPECT_TRUE(bgm->IsPlaying());
    EXPECT_FALSE(select->IsPlaying());
}

// ---- options and shop

TEST_F(UiMenuTest, OptionsFreezeGameTimeUntilContinue) {
    auto* o = Open<game::OptionPanel>(UIType::OptionPanel);
    ASSERT_NE(o, nullptr);
    float t0 = eng::Time::time();
    // The harness goes on running frames for a second while the game clock stands still, so the
    // panel can still answer the tap that follows.
    harness->Seconds(1);
    EXPECT_FLOAT_EQ(eng::Time::time(), t0);
    ASSERT_TRUE(TapUi(o->continueText->gameObject));
    EXPECT_FALSE(ui->Check(UIType::OptionPanel));
    harness->Seconds(1);
    // A little under a full second is asked for, which leaves room for the frame in which the
    // panel closes.
    EXPECT_GT(eng::Time::time(), t0 + 0.9f);
}

TEST_F(UiMenuTest, QuitFromOptionsLoadsTheMenuAtNormalSpeed) {
    // The scene manager ignores a request for the scene it already holds. If this still read
    // "start", quitting would load nothing and the wait below would run out.
    game::ScenesManager::Instance()->curScene = "ui_quick";  // as if in a level
    ASSERT_TRUE(eng::SceneManager::LoadScene("ui_quick"));
    harness->Frame();
    auto* o = Open<game::OptionPanel>(UIType::OptionPanel);
    ASSERT_NE(o, nullptr);
    ASSERT_TRUE(TapUi(o->quitLevelText->gameObject));
    // The scale has to be back before the load ends, not after it: the loading panel counts its
    // minimum time in game time, so at scale 0 the switch would never come.
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    ASSERT_TRUE(harness->RunUntil([] { return eng::SceneManager::GetActiveSceneName() == "start"; }, 5));
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
}

TEST_F(UiMenuTest, ShopItemsShowTheFirstProducts) {
    auto* shop = Open<game::ShopPanel>(UIType::ShopPanel);
    ASSERT_NE(shop, nullptr);
    auto& products = game::ProductDataManager::Instance()->curAllProductDatas;
    // The loop below uses one index for both lists, so there must be at least as many products as
    // items.
    ASSERT_GE(products.size(), shop->curShopItems.size());
    for (size_t i = 0; i < shop->curShopItems.size(); ++i) {
        EXPECT_EQ(shop->curShopItems[i]->curProductData, products[i]);
        EXPECT_EQ(shop->curShopItems[i]->productNumText->text, "x" + std::to_string(products[i]->eyeNum));
    }
    // Buying says it is not available here, and tapping an item does not close the shop.
    game::ShopItem* item = shop->curShopItems[0].Get();
    ASSERT_TRUE(TapUi(item->buyBtn));
    EXPECT_EQ(item->priceText->text, "Not available here");
    EXPECT_TRUE(ui->Check(UIType::ShopPanel));
    // This tap lands on the item itself and not on its buy button; it must not be taken for a tap
    // on the backdrop, which closes the shop.
    ASSERT_TRUE(TapUi(item->gameObject));
    EXPECT_TRUE(ui->Check(UIType::ShopPanel));
    harness->Tap(eng::Vec2(20, 20));  // the backdrop closes it
    harness->Frame();
    EXPECT_FALSE(ui->Check(UIType::ShopPanel));
    // So does its close button.
    shop = Open<game::ShopPanel>(UIType::ShopPanel);
    ASSERT_TRUE(TapUi(shop->transform->Find("Container/closeBtn")->gameObject));
    EXPECT_FALSE(ui->Check(UIType::ShopPanel));
}

TEST_F(UiMenuTest, ShopWithMoreProductsThanItemsAndItemsWithoutProduct) {
    // Four products for six items: the last two are a content fault.
    auto& products = game::ProductDataManager::Instance()->curAllProductDatas;
    // The reference is to the manager's own list, so the cut has to come before the shop opens and
    // hands the products out to its items.
    products.resize(4);
    auto* shop = Open<game::ShopPanel>(UIType::ShopPanel);
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(shop->curShopItems.size(), 6u);
    EXPECT_EQ(shop->curShopItems[3]->curProductData, products[3]);
    // Covers items 4 and 5, the two that have no entry in a table of four; items 0 to 3 keep the
    // product of the same index.
    for (size_t i = 4; i < shop->curShopItems.size(); ++i) {
        // Beyond the table: logged, shown empty, no buy button.
        EXPECT_EQ(shop->curShopItems[i]->curProductData, nullptr);
        EXPECT_FALSE(shop->curShopItems[i]->buyBtn->IsActiveSelf());
    }
    // At least one logged error is enough, so the check does not depend on how often the shop
    // reports its two empty items.
    EXPECT_GE(ErrorsContaining("这个空了"), 1);
    EXPECT_EQ(shop->curShopItems[2]->curProductData, products[2]);
}

}  // namespace uitest
