// Combining two inventory props through the combination panel.
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/data/GamePropData.h"
#include "game/hud/CompositePanel.h"
#include "game/hud/GamePanel.h"
#include "game/hud/GamePropUi.h"
#include "game/level/LevelBaseControl.h"
#include "game/hud/PropMessagePanel.h"
#include "game/story/DialogPanel.h"
#include "game/story/TypeWriterEffect.h"
#include "game/ui/UIManager.h"
#include "tests/game/hud_env.h"

using namespace game;

namespace {

// Drives the panel through real taps on the inventory row, so a slot index here is the position in
// which a prop was given. SetUp loads the level anew for each test, which therefore starts with no
// props.
class HudCombineTest : public hudtest::HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        LoadLevel();
    }
    // Obtaining a prop opens the inspection panel, so it is popped at once; otherwise it would lie
    // over the row that the next taps aim at.
    void Give(int id) {
        level->GetGameProp(Prop(id));
        UIManager::Instance()->PopUi();
        harness->Frames(2);
    }
    GamePropUi* Slot(size_t i) { return hud->CurPropUiList().at(i).Get(); }
    std::vector<int> Ids() {
        std::vector<int> ids;
        for (auto& s : hud->CurPropUiList()) ids.push_back(s->curData->id);
        return ids;
    }
    // Selects slot `first`, taps slot `second`: the combination panel, after its first frame.
    CompositePanel* Offer(size_t first, size_t second) {
        // The first tap selects a slot. The second lands on another slot while that selection
        // stands, and this is what opens the panel; tapping the same slot twice would just
        // deselect it.
        EXPECT_TRUE(TapUi(Slot(first)->gameObject));
        EXPECT_TRUE(TapUi(Slot(second)->gameObject));
        auto entry = UIManager::Instance()->GetUiByType(UIType::CompositePanel);
        harness->Frame();
        return entry ? entry->As<CompositePanel>() : nullptr;
    }
};

TEST_F(HudCombineTest, TwoPropsWithoutARecipeCloseThePanelAndSayNothingHappened) {
    Give(2);
    Give(5);
    Give(13);
    // Offers props 2 and 5; prop 13 in slot 2 is a bystander that must also survive the failed
    // attempt.
    CompositePanel* panel = Offer(0, 1);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(PartAs<eng::Text>(panel, "Container/title")->text, Lang("composite"));
    ASSERT_TRUE(TapUi(Part(panel, "Container/compositeBtn")));
    EXPECT_FALSE(UIManager::Instance()->Check(UIType::CompositePanel));
    DialogPanel* dialog = hud->GetDialogPanel();
    EXPECT_TRUE(dialog->gameObject->IsActiveSelf());
    // The expected line carries a fixed prefix before the looked-up text, so comparing with the
    // language entry alone would fail.
    EXPECT_EQ(dialog->TypeWrite()->curStr, "\xC2\xA0\xC2\xA0" + Lang("DIALOG_10007"));
    EXPECT_EQ(Ids(), (std::vector<int>{2, 5, 13}));
    EXPECT_EQ(level->CurSelectProp()->id, 2) << "the selection is unchanged";
}

TEST_F(HudCombineTest, ARecipeReplacesBothPropsWithTheProductWhicheverWasSelectedFirst) {
    // Slot 0 holds prop 2 and slot 2 holds prop 3, so the two passes select 2 then tap 3, and
    // select 3 then tap 2.
    for (auto order : {std::pair<size_t, size_t>{0, 2}, std::pair<size_t, size_t>{2, 0}}) {
        // Loading again empties the inventory; without it the second pass would start with 13 and
        // 4 from the first and the slot indexes would be off.
        LoadLevel();
        Give(2);
        Give(13);
        Give(3);
        CompositePanel* panel = Offer(order.first, order.second);
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(TapUi(Part(panel, "Container/compositeBtn")));
        // From 2, 13, 3 the recipe takes out 2 and 3, which leaves 13, and then appends 4.
        EXPECT_EQ(Ids(), (std::vector<int>{13, 4})) << "the product joins at the end";
        EXPECT_EQ(level->CurSelectProp(), nullptr);
        auto shown = UIManager::Instance()->GetUiByType(UIType::PropMessagePanel);
        ASSERT_TRUE(shown) << "the product is inspected as if found";
        harness->Frame();
        EXPECT_EQ(PartAs<eng::Text>(shown->As<PropMessagePanel>(), "RawImage/rawName")->text, Lang("PROP_NAME_4"));
    }
}

TEST_F(HudCombineTest, ATapBesideTheContentClosesWithoutCombiningAndOnTheContentDoesNot) {
    Give(2);
    Give(3);
    CompositePanel* panel = Offer(0, 1);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(TapUi(Part(panel, "Container/title")));
    EXPECT_TRUE(UIManager::Instance()->Check(UIType::CompositePanel)) << "a tap on the content is not a way out";
    // Taps a bare screen point, since there is no element beside the content to aim at.
    harness->Tap(eng::Vec2(60, 540));
    EXPECT_FALSE(UIManager::Instance()->Check(UIType::CompositePanel));
    harness->Frame();
    EXPECT_EQ(Ids(), (std::vector<int>{2, 3}));
    EXPECT_EQ(level->CurSelectProp()->id, 2);
}

}  // namespace
