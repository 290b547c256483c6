// The HUD: the inventory row and its selection, the memorial row, the buttons, the eye counter.
#include <gtest/gtest.h>

#include "engine/serialize/Prefab.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/core/Util.h"
#include "game/data/GamePropData.h"
#include "game/data/UserDataManager.h"
#include "game/level/CameraControl.h"
#include "game/level/CameraMoveStack.h"
#include "game/hud/CompositePanel.h"
#include "game/hud/CompositeUi.h"
#include "game/hud/EyesUi.h"
#include "game/hud/GamePanel.h"
#include "game/hud/GamePropUi.h"
#include "game/level/LevelBaseControl.h"
#include "game/ui/UIManager.h"
#include "tests/game/hud_env.h"

using namespace game;

namespace {

// Checks the HUD against a freshly loaded level. Slots are read from the HUD's live list on each
// call, so an index means the current position and shifts when an earlier slot is removed.
class HudInventoryTest : public hudtest::HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        LoadLevel();
    }
    // Past the end this gives null instead of throwing, so a test can compare the result directly.
    GamePropUi* Slot(size_t i) {
        auto& list = hud->CurPropUiList();
        return i < list.size() ? list[i].Get() : nullptr;
    }
    size_t SlotCount() { return hud->CurPropUiList().size(); }
    // Gives props without the inspection panel getting in the way of later taps.
    void Give(const std::shared_ptr<GamePropData>& p) {
        level->GetGameProp(p);
        UIManager::Instance()->PopUi();
        harness->Frames(2);
    }
    // The slots' parent in the scroll view. Its children are the objects on screen, as opposed to
    // the HUD's own list of slots.
    eng::Transform* Content() { return hud->transform->Find("gamePropList/Scroll View/Viewport/Content"); }
};

TEST_F(HudInventoryTest, SlotsShowTheirPropsInTheOrderObtainedAndAMemorialTakesNoSlot) {
    auto a = Prop(2), b = Prop(3);
    level->GetGameProp(a);
    EXPECT_TRUE(UIManager::Instance()->Check(UIType::PropMessagePanel));
    // The second prop arrives while the first one's inspection panel is still open; both must
    // still get their slots, in order.
    level->GetGameProp(b);
    harness->Frames(2);
    ASSERT_EQ(SlotCount(), 2u);
    // Compares the shared records, not their ids: the slot holds the very record that was given.
    EXPECT_EQ(Slot(0)->curData, a);
    EXPECT_EQ(Slot(1)->curData, b);
    EXPECT_EQ(Content()->GetChild(1), Slot(1)->transform) << "the newest slot is the last child";
    // The slot's picture is the prop's sprite, fitted by the tool.
    auto* pic = PartAs<eng::Image>(Slot(0), "propImage");
    ASSERT_TRUE(pic && pic->sprite);
    EXPECT_EQ(pic->sprite->name, a->spriteName);

    // Type 2 marks a memorial: it raises the level's memorial count and is inspected like other
    // props, but the row stays at two slots.
    auto memorial = MakeProp(900, true, false, 2);
    level->GetGameProp(memorial);
    harness->Frame();
    EXPECT_EQ(SlotCount(), 2u);
    EXPECT_EQ(level->curMemorialNum, 1);
    EXPECT_TRUE(UIManager::Instance()->Check(UIType::PropMessagePanel));
}

TEST_F(HudInventoryTest, TappingASlotSelectsItAndTappingItAgainDeselectsIt) {
    Give(Prop(2));
    ASSERT_TRUE(TapUi(Slot(0)->gameObject));
    // The selection is visible in three places, the HUD's current slot, the slot's own flag and
    // the level's selected prop, and they have to change together.
    EXPECT_EQ(hud->curClickPropUi.Get(), Slot(0));
    EXPECT_TRUE(Slot(0)->IsSelected());
    EXPECT_EQ(level->CurSelectProp(), Slot(0)->curData);
    EXPECT_TRUE(level->IsSelectProp(2));

    ASSERT_TRUE(TapUi(Slot(0)->gameObject));
    EXPECT_EQ(hud->curClickPropUi.Get(), nullptr);
    EXPECT_FALSE(Slot(0)->IsSelected());
    EXPECT_EQ(level->CurSelectProp(), nullptr);
}

TEST_F(HudInventoryTest, ASecondSlotOffersThePairForCombiningSelectedFirst) {
    Give(Prop(2));
    Give(Prop(5));
    // Selects the later slot first, so the panel must list 5 before 2. That separates the order of
    // selection from the order in the row, which is 2, 5.
    ASSERT_TRUE(TapUi(Slot(1)->gameObject));
    ASSERT_TRUE(TapUi(Slot(0)->gameObject));
    auto entry = UIManager::Instance()->GetUiByType(UIType::CompositePanel);
    ASSERT_TRUE(entry);
    harness->Frame();
    auto* panel = entry->As<CompositePanel>();
    ASSERT_EQ(panel->CompositeUis().size(), 2u);
    EXPECT_EQ(panel->CompositeUis()[0]->CurGamePropData()->id, 5);
    EXPECT_EQ(panel->CompositeUis()[1]->CurGamePropData()->id, 2);
    EXPECT_EQ(hud->curClickPropUi.Get(), Slot(1)) << "the selection stays";
}

TEST_F(HudInventoryTest, UsingTheSelectedPropRemovesItsSlotAndNothingSelectedChangesNothing) {
    Give(Prop(2));
    Give(Prop(3));
    // With nothing selected the call reports false and leaves both slots alone.
    EXPECT_FALSE(hud->UseCurProp());
    EXPECT_EQ(SlotCount(), 2u);

    GamePropUi* first = Slot(0);
    ASSERT_TRUE(TapUi(first->gameObject));
    // Goes through the level this time, which must clear its own selection as well as have the HUD
    // drop the slot.
    level->UseCurProp();
    EXPECT_EQ(SlotCount(), 1u);
    EXPECT_EQ(level->CurSelectProp(), nullptr);
    // The list shrinks at once, but the slot's object is counted after a frame, when its removal
    // from the row has taken effect.
    harness->Frame();
    EXPECT_EQ(Content()->childCount(), 1);
    EXPECT_EQ(Slot(0)->curData->id, 3);
}

TEST_F(HudInventoryTest, UsePropRemovesTheFirstSlotHoldingThatVeryRecordOnly) {
    auto key = Prop(10);
    // Copying gives equal contents at another address, which shows whether slots are matched by
    // record or by id.
    auto lookalike = std::make_shared<GamePropData>(*key);  // same id, another record
    Give(key);
    Give(key);
    Give(lookalike);
    ASSERT_TRUE(TapUi(Slot(0)->gameObject));
    // Remembered before the removal, because this slot moves from index 1 to index 0.
    GamePropUi* second = Slot(1);

    // Of the slots key, key, lookalike, the first entry removes the last slot, the second removes
    // the first, and prop 901 matches none. That leaves the middle slot, so one record in the list
    // takes away one slot.
    hud->UseProp({lookalike, key, MakeProp(901, true, false)});
    ASSERT_EQ(SlotCount(), 1u);
    EXPECT_EQ(Slot(0), second) << "the later slot of the same record stays";
    EXPECT_EQ(hud->curClickPropUi.Get(), nullptr) << "the removed slot was the selected one";
}

TEST_F(HudInventoryTest, TheMemorialRowShowsTheCollectedCountAtTheSpritesOwnSize) {
    const auto& icons = hud->MemorialUis();
    ASSERT_EQ(icons.size(), 3u);
    ASSERT_TRUE(icons[0]->sprite);
    EXPECT_EQ(icons[0]->rectTransform()->sizeDelta, eng::Vec2(80, 80)) << "the template's look until the first memorial";
    // Refreshes the row directly with a count of 2: icons 0 and 1 take the lit sprite at 60 by 50,
    // icon 2 the unlit one at 30 by 30. The size must follow the sprite, since the two pictures
    // differ in shape.
    hud->RefreshMemorial(2);
    for (size_t i = 0; i < icons.size(); i++) {
        ASSERT_TRUE(icons[i]->sprite);
        const bool got = i < 2;
        EXPECT_EQ(icons[i]->sprite->name, got ? "memorialGetInGame" : "memorialNoGetInGame") << i;
        EXPECT_EQ(icons[i]->rectTransform()->sizeDelta, got ? eng::Vec2(60, 50) : eng::Vec2(30, 30)) << i;
    }
}

TEST_F(HudInventoryTest, TheBackButtonShowsOnlyWhileTheCameraIsFocused) {
    eng::GameObject* back = hud->CameraBackBtn();
    EXPECT_FALSE(back->IsActiveSelf());
    CameraControl* cam = level->GetCameraControl();
    ASSERT_NE(cam, nullptr);
    auto entry = std::make_shared<CameraMoveStack>();
    entry->SetData(Obj("Level/levelObjs/Corner/focusPos")->transform(), nullptr, nullptr, 0.3f);
    // The button has to appear with the push itself; no frame runs before the next check.
    ASSERT_TRUE(cam->PushMoveStack(entry));
    EXPECT_TRUE(back->IsActiveSelf());
    // Waits longer than the 0.3 given to SetData before tapping back.
    harness->Seconds(0.5f);
    ASSERT_TRUE(TapUi(back));
    EXPECT_TRUE(cam->curMoveStack.empty());
    EXPECT_FALSE(back->IsActiveSelf());
}

TEST_F(HudInventoryTest, TheListButtonHidesAndShowsTheRowAndSlotsAddedMeanwhileStayWithIt) {
    eng::GameObject* row = hud->GamePropList();
    auto* btn = PartAs<eng::Image>(hud, "listBtn");
    ASSERT_TRUE(TapUi(btn->gameObject));
    EXPECT_FALSE(row->IsActiveSelf());
    ASSERT_TRUE(btn->sprite);
    EXPECT_EQ(btn->sprite->name, "add");
    Give(Prop(2));
    // The new slot is inactive through its hidden parent, so the check looks at the whole
    // hierarchy and not at the slot's own flag.
    EXPECT_FALSE(Slot(0)->gameObject->IsActiveInHierarchy());
    ASSERT_TRUE(TapUi(btn->gameObject));
    EXPECT_TRUE(row->IsActiveSelf());
    EXPECT_EQ(btn->sprite->name, "sub");
    EXPECT_TRUE(Slot(0)->gameObject->IsActiveInHierarchy());
}

TEST_F(HudInventoryTest, ThePauseHintAndShopButtonsOpenTheirPanels) {
    struct Case {
        const char* path;
        UIType kind;
    };
    for (Case c : {Case{"pauseBtn", UIType::OptionPanel}, Case{"hintBtn", UIType::HintPanel},
                   Case{"EyesUi/add", UIType::ShopPanel}}) {
        ASSERT_TRUE(TapUi(Part(hud, c.path))) << c.path;
        EXPECT_TRUE(UIManager::Instance()->Check(c.kind)) << c.path;
        // Closes the panel before the next case so that it does not cover the next button. The
        // time scale is put back too, as a panel such as the pause one may change it.
        UIManager::Instance()->PopUi();
        eng::Time::SetTimeScale(1);
        harness->Frames(2);
    }
}

TEST_F(HudInventoryTest, EveryEyeCounterFollowsTheBalanceAtOnce) {
    // Adds another counter beside the HUD's own, to show that a change of balance reaches every
    // counter and not just one.
    auto* second = eng::Instantiate(Util::GetGameObjectByPath("UI/EyesUi"), hud->transform);
    harness->Frame();
    UserDataManager::Instance()->SetCurEyeNum(7);
    // 7 plus 5 gives 12. No frame runs before the texts are read, so the counters must be updated
    // within the call; the one on the completion panel climbs over a second instead.
    UserDataManager::Instance()->AddEyeNum(5);
    for (eng::GameObject* counter : {Part(hud, "EyesUi"), second})
        EXPECT_EQ(PartAs<eng::Text>(counter->GetComponent<EyesUi>(), "Text")->text, "12");
}

TEST_F(HudInventoryTest, TheRowDrawsItsBoxOnlyWhileItHoldsAProp) {
    // Empty, the bare box at the bottom read as a dialog with nothing to say.
    auto* box = Part(hud, "gamePropList")->GetComponent<eng::Image>();
    // The box is the row's own image component. It is switched off by itself, while the row object
    // stays active and can still take slots.
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->IsEnabled());
    Give(Prop(2));
    EXPECT_TRUE(box->IsEnabled());
    ASSERT_TRUE(TapUi(Slot(0)->gameObject));
    // Using the last prop empties the row, and the box must go in the same call, without waiting
    // for a frame.
    level->UseCurProp();
    EXPECT_FALSE(box->IsEnabled());
}

}  // namespace
