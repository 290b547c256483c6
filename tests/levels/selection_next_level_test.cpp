// The level selection opens on the level to play next: after a level (the completion panel's way
// out, through the menu) that card's start button pulses until the list is taken in hand; from
// the menu the same card is shown without the pulse.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/serialize/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/data/PlayerPrefsTool.h"
#include "game/level/LevelBaseControl.h"
#include "game/ui/MainUi.h"
#include "game/ui/SelectLevelPanel.h"
#include "game/ui/SelectLevelUi.h"
#include "game/ui/UIManager.h"
#include "tests/levels/level_env.h"

using namespace game;

namespace {

// Reaches the selection by its two ways, out of a finished level or from the menu's start text.
// Both helpers give null as soon as one step fails, so a test has to ASSERT the panel before it
// uses it.
class SelectionNextLevelTest : public leveltest::LevelTest {
protected:
    // Null while no selection panel is known to the UIManager.
    SelectLevelPanel* Selection() {
        auto entry = UIManager::Instance()->GetUiByType(UIType::SelectLevelPanel);
        return entry ? entry->As<SelectLevelPanel>() : nullptr;
    }
    // Levels before `num` passed, level `num` walked out of, the way out tapped: the selection
    // as it opens over the menu.
    SelectLevelPanel* PassAndLeave(int num) {
        StartGame();
        // Level 1 has no levels before it, so there is nothing to pass.
        if (num > 1) PassLevels(num - 1);
        EnterLevel(num);
        if (!Level()) return nullptr;
        // The level is finished by a direct call, without solving it; from the completion panel
        // on, the way is the player's.
        Level()->FinishLevel();
        if (!WaitPanel(UIType::CompletePanel)) return nullptr;
        harness->Seconds(3.2f);
        if (!TapPanelPart(UIType::CompletePanel, "Container/no,thanks")) return nullptr;
        // The scene change is awaited before the panel, so the selection found next is the one
        // over the menu.
        if (!harness->RunUntil([] { return eng::SceneManager::GetActiveSceneName() == "start"; }, 10)) return nullptr;
        if (!WaitPanel(UIType::SelectLevelPanel)) return nullptr;
        // The panel is looked at two frames after it opens, when it has been through its updates,
        // and not in the very frame it appears.
        harness->Frames(2);
        return Selection();
    }
    SelectLevelPanel* OpenFromMenu(int passed) {
        StartGame();
        if (passed > 0) PassLevels(passed);
        auto entry = UIManager::Instance()->GetUiByType(UIType::MainUi);
        if (!entry || !TapUi(entry->As<MainUi>()->startGameText->gameObject)) return nullptr;
        if (!WaitPanel(UIType::SelectLevelPanel)) return nullptr;
        harness->Frames(2);
        return Selection();
    }
    // The card's start button is what a finger lands on at its middle: shown, not clipped away.
    static bool StartInView(SelectLevelUi* card) {
        eng::Vec2 mid;
        if (!card || !eng::Harness::ScreenPointOfUi(card->startBtn, mid)) return false;
        // The ray may hit a child of the button, such as its label, so the walk goes up the
        // parents until it meets the button. If it runs out of parents, something else lies there
        // or the button is clipped away.
        for (eng::GameObject* o = eng::EventSystem::RaycastObject(mid); o; o = o->Parent())
            if (o == card->startBtn) return true;
        return false;
    }
    static int PulsingCards(SelectLevelPanel* panel) {
        int n = 0;
        // Each bool adds 0 or 1. Counting over all the cards also catches a second card pulsing
        // beside the right one.
        for (auto& c : panel->allSelectUis) n += c->IsStartBtnPulsing();
        return n;
    }
    // 1 at rest, above 1 while the pulse swells the button.
    static float Scale(SelectLevelUi* card) { return card->startBtn->transform()->localScale().x; }
};

TEST_F(SelectionNextLevelTest, AfterALevelTheNextCardIsInViewAndItsStartButtonPulsesAfterTheLastNoPulse) {
    // Set before the game starts, so the flag already stands when a level is entered.
    PlayerPrefsTool::SetBool("HAVE_OPEN_STORY_BG", true);
    struct Case {
        int passed;
        int shown;  // the card in view
        bool pulse;
    };
    // After level 1 card 2 is shown, after level 9 card 10. After level 10 there is no next card,
    // so the list stays on the last one and nothing pulses. The cases share one set-up, so keep
    // the counts rising: a lower one could find later levels already passed.
    for (Case c : {Case{1, 2, true}, Case{6, 7, true}, Case{9, 10, true}, Case{10, 10, false}}) {
        SCOPED_TRACE(c.passed);
        SelectLevelPanel* select = PassAndLeave(c.passed);
        ASSERT_NE(select, nullptr);
        ASSERT_EQ(select->allSelectUis.size(), 10u);
        // Cards are numbered from 1 and stored from 0: card 10 is entry 9, which the size check
        // above makes sure exists.
        SelectLevelUi* card = select->allSelectUis[c.shown - 1].Get();
        EXPECT_TRUE(StartInView(card));
        EXPECT_EQ(PulsingCards(select), c.pulse ? 1 : 0);
        EXPECT_EQ(select->GetPulseUi(), c.pulse ? card : nullptr);
        EXPECT_EQ(card->IsStartBtnPulsing(), c.pulse);
        float widest = Scale(card);
        // The scale goes up and down, so a single look could catch it at rest; the widest of 45
        // frames is kept. The frame runs after each reading, so the first one is the scale as it
        // stands now.
        for (int i = 0; i < 45; i++, harness->Frame()) widest = std::max(widest, Scale(card));
        // With a pulse the button must clearly grow; without one it may not leave 1 in any of the
        // frames.
        if (c.pulse) EXPECT_GT(widest, 1.04f) << "it swells";
        else EXPECT_FLOAT_EQ(widest, 1.0f);
        EXPECT_TRUE(StartInView(card)) << "the pulse does not move the list";
    }
}

TEST_F(SelectionNextLevelTest, FromTheMenuTheSameCardIsInViewWithoutAPulse) {
    struct Case {
        int passed;
        int shown;
    };
    // With nothing passed the first card is next. With all ten passed the next card is still the
    // tenth, not null.
    for (Case c : {Case{0, 1}, Case{5, 6}, Case{8, 9}, Case{10, 10}}) {
        SCOPED_TRACE(c.passed);
        SelectLevelPanel* select = OpenFromMenu(c.passed);
        ASSERT_NE(select, nullptr);
        ASSERT_EQ(select->allSelectUis.size(), 10u);
        SelectLevelUi* card = select->allSelectUis[c.shown - 1].Get();
        EXPECT_EQ(select->GetNextPlayUi(), card);
        EXPECT_TRUE(StartInView(card));
        EXPECT_EQ(PulsingCards(select), 0);
        // The selection is closed and a frame run, so the next case waits for a newly opened panel
        // and does not find this one.
        UIManager::Instance()->PopAll();
        harness->Frame();
    }
}

TEST_F(SelectionNextLevelTest, ThePulseStopsWhenTheListIsDraggedOrWheeledAndLeavesTheButtonAsItWas) {
    PlayerPrefsTool::SetBool("HAVE_OPEN_STORY_BG", true);
    // Level 4 is left, so level 5 is next: entry 4 in the list.
    SelectLevelPanel* select = PassAndLeave(4);
    ASSERT_NE(select, nullptr);
    SelectLevelUi* card = select->allSelectUis[4].Get();
    auto* image = card->startBtn->GetComponent<eng::Image>();
    ASSERT_NE(image, nullptr);
    // The parent of the scrolled content is the window it is seen through. Corners 0 and 2 lie on
    // a diagonal, so their average is its middle, a point that stays on the list however far it
    // has scrolled.
    auto* view = eng::RectTransform::Of(select->scrollRoot->gameObject->Parent());
    eng::Vec3 corners[4];
    view->GetWorldCorners(corners);
    const eng::Vec2 middle((corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f);

    enum How { Drag, Wheel };
    for (How how : {Drag, Wheel}) {
        SCOPED_TRACE(how == Drag ? "drag" : "wheel");
        select->ShowAfterLevel();  // the cue again, from where the list now stands
        // Time for the pulse to get going: the scale has to be above 1 here, or finding it at 1
        // afterwards would prove nothing.
        harness->Seconds(0.3f);
        ASSERT_TRUE(card->IsStartBtnPulsing());
        EXPECT_GT(Scale(card), 1.0f);
        if (how == Drag) {
            harness->Drag(middle, middle + eng::Vec2(-250, 0), 12);
        } else {
            // The wheel acts on what lies under the pointer, so the mouse is first brought over
            // the list.
            eng::Input::FeedMouseMove(middle);
            eng::Input::FeedScroll(eng::Vec2(0, -1));
        }
        harness->Frames(2);
        EXPECT_FALSE(card->IsStartBtnPulsing());
        EXPECT_EQ(select->GetPulseUi(), nullptr);
        // The button goes back to its full rest size and is not left at the size it had when the
        // pulse was cut off.
        EXPECT_FLOAT_EQ(Scale(card), 1.0f);
        EXPECT_EQ(image->color, eng::Color::White()) << "the template's colour";
        harness->Seconds(4);  // the list glides to a stop
    }
}

}  // namespace
