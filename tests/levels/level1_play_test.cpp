// Level 1 played headless through the camera and the UI: the whole first visit from the main
// menu to the level selection on a fresh data folder, the second visit, and the wrong orders.
#include <gtest/gtest.h>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/serialize/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/audio/AudioObject.h"
#include "game/data/GamePropConst.h"
#include "game/data/GamePropData.h"
#include "game/data/PlayerPrefsTool.h"
#include "game/data/LevelData.h"
#include "game/data/LevelDataManager.h"
#include "game/interactive/Gate.h"
#include "game/level/CameraControl.h"
#include "game/hud/CompletePanel.h"
#include "game/hud/GamePanel.h"
#include "game/hud/GamePropUi.h"
#include "game/level/LevelManager.h"
#include "game/levels/LevelControl1.h"
#include "game/ui/SelectLevelPanel.h"
#include "game/ui/SelectLevelUi.h"
#include "game/ui/UIManager.h"
#include "tests/levels/level1_env.h"

using namespace game;
using leveltest::L1_ROOT;

namespace {


// Plays level 1 by tapping what the camera and the panels show, then reads the outcome from the
// inventory, the level's flags, the last dialog and the saved records. The helpers stack up: Take
// ends in CloseProp, Combine goes through the inventory slots, and PlaySolution chains them in an
// order where each step yields the prop or access the next one needs. Camera moves have to settle,
// and message panels and dialogs are closed, before the next tap. The first two tests come in
// through the menu; the edge tests enter directly and try one wrong order or repeated action each.
class Level1PlayTest : public leveltest::Level1Test {
protected:
    bool Music(const char* name) {
        AudioObject* a = AudioManager::Instance() ? AudioManager::Instance()->GetAudioByRootName(name) : nullptr;
        return a && a->IsPlaying();
    }
    // Looks for the text inside the dialog, so anything the dialog adds around it does not matter.
    bool Says(const std::string& key) { return LastDialog().find(Lang(key)) != std::string::npos; }
    // Closes the prop message panel that follows every pick-up.
    void CloseProp() {
        // Waiting for the panel also proves that a prop was handed over. A failed ASSERT leaves
        // only this helper and not the calling test, which goes on with its next line and may
        // report follow-up failures.
        ASSERT_TRUE(WaitPanel(UIType::PropMessagePanel, 1));
        ASSERT_TRUE(TapPanelPart(UIType::PropMessagePanel, "okBtn"));
        ASSERT_TRUE(WaitNoPanel(UIType::PropMessagePanel, 1));
    }
    void Take(const std::string& path) {
        // If the tap misses, the helper returns here and does not wait for a panel that cannot
        // come.
        ASSERT_TRUE(TapObj(L1_ROOT + path)) << path;
        CloseProp();
    }
    void Back() {
        GamePanel* hud = Level()->GetGamePanel();
        // Goes through the HUD's own back button, so it works only while a close-up is open. The
        // camera must come to rest before the next object is aimed at.
        ASSERT_TRUE(TapUi(hud->CameraBackBtn()));
        SettleCamera();
    }
    void Combine(int a, int b) {
        // The first prop is selected and the second one's slot is then tapped, which brings up the
        // composite panel. If b is not held, nothing is tapped and the wait below fails.
        SelectProp(a);
        for (auto& s : Level()->GetGamePanel()->CurPropUiList())
            if (s && s->curData && s->curData->id == b) {
                ASSERT_TRUE(TapUi(s->gameObject));
                break;
            }
        ASSERT_TRUE(WaitPanel(UIType::CompositePanel, 1));
        ASSERT_TRUE(TapPanelPart(UIType::CompositePanel, "Container/compositeBtn"));
        harness->Frames(2);
        // The message panel is optional here, so the helper itself does not prove that something
        // was made; the caller checks the inventory.
        if (IsOpen(UIType::PropMessagePanel)) CloseProp();
    }
    // From the opening dialog to the completion panel, in the solution's order.
    void PlaySolution() {
        DismissDialog();
        // Left: the crate and the barrel.
        Turn(-1);
        // One turn is 90 degrees, so a turn to the left from the start gives -90. The later
        // Turn(1) brings the view back to the front, from where the car can be opened.
        ASSERT_FLOAT_EQ(Level()->GetCameraControl()->curRoateY, -90);
        Take("pliers_half_right_props");
        Take("tin_robot_props");
        Turn(1);
        // The car, from the front.
        ASSERT_TRUE(TapObj(L1_ROOT + "car"));
        SettleCamera();
        Take("car/pliers_half_left_props");
        Take("car/family_photo_props");
        Back();
        Combine(2, 3);
        // The two halves are gone and only the pliers remain. The robot and the photo were taken
        // before this, so the list also shows that memorials do not enter the inventory.
        ASSERT_EQ(Inventory(), std::vector<int>{GamePropConst::ID_SPLIERS});
        SelectProp(GamePropConst::ID_SPLIERS);
        ASSERT_TRUE(TapObj(L1_ROOT + "FenceGate/Iron chain_props"));
        harness->Frames(2);
        // The flag is set as soon as the chain is cut, before the gate has finished moving.
        ASSERT_TRUE(L1()->isRound1FenceOpen);
        harness->Seconds(0.6f);  // the gate swings
        Take("Caustic_props");
        ASSERT_TRUE(TapObj(L1_ROOT + "Fire_focus"));
        SettleCamera();
        SelectProp(GamePropConst::wooden_box);
        ASSERT_TRUE(TapObj(L1_ROOT + "Fire_focus/fire"));
        // The burnt box hands over the fluid through the same message panel, which has to go
        // before the harmonica can be tapped.
        CloseProp();
        ASSERT_EQ(Inventory(), std::vector<int>{GamePropConst::ID_CORROSIVE_FLUID});
        Take("Fire_focus/harmonica_props");
        Back();
        SelectProp(GamePropConst::ID_CORROSIVE_FLUID);
        ASSERT_TRUE(TapObj(L1_ROOT + "House/door/door_props"));
        ASSERT_TRUE(L1()->isRound1RoomOpen);
        harness->Seconds(0.6f);  // the door swings open
        // The first tap used the fluid and opened the door. This second one walks out and ends the
        // level.
        ASSERT_TRUE(TapObj(L1_ROOT + "House/door/door_props"));
        ASSERT_TRUE(WaitPanel(UIType::CompletePanel, 1));
    }
};

TEST_F(Level1PlayTest, AFreshInstallPlaysFromTheMenuThroughStoryGuideAndSolutionToTheSelectionWithLevelTwoOpen) {
    StartGame();
    EXPECT_TRUE(Music("BGM")) << "the menu plays its music";
    EnterLevelFromMenu(1);
    ASSERT_NE(Level(), nullptr);

    // Story first, without the level's music; its end starts the music and opens the guide.
    EXPECT_TRUE(IsOpen(UIType::StartBgPanel));
    EXPECT_FALSE(Music(AudioManager::BGM_IN));
    EXPECT_EQ(LastDialog(), "");
    PassStory();
    EXPECT_TRUE(PlayerPrefsTool::GetBool("HAVE_OPEN_STORY_BG", false));
    EXPECT_TRUE(Music(AudioManager::BGM_IN));
    EXPECT_TRUE(IsOpen(UIType::GuidePanel));
    EXPECT_EQ(LastDialog(), "") << "no opening dialog under the guide";
    PassGuide();
    EXPECT_TRUE(L1()->isShowGuide);
    harness->Frames(2);
    EXPECT_TRUE(Says("DIALOG_101")) << LastDialog();

    PlaySolution();
    // The list counts from 0, so entry 0 is level 1 and entry 1 is level 2.
    auto record = LevelDataManager::Instance()->allLevelDataList[0];
    EXPECT_TRUE(record->IsHavePass());
    // The three are the robot, the photo and the harmonica picked up in PlaySolution.
    EXPECT_EQ(record->GetCurMostMemorial(), 3);
    EXPECT_NE(record->GetMostSpeed(), "");
    EXPECT_TRUE(LevelDataManager::Instance()->allLevelDataList[1]->IsCanPlay());

    // On the desktop the completion shows a poster advert first; the player closes it.
    harness->Seconds(0.5f);
    // The advert may be absent, and then the test simply goes on. While it is there it has to be
    // closed first.
    if (eng::GameObject* close = eng::GameObject::Find("(plugin) Advert/Card/CloseBtn")) {
        ASSERT_TRUE(TapUi(close));
    }
    // The way out shows after two seconds and leads to the selection over the menu.
    harness->Seconds(3.2f);
    ASSERT_TRUE(TapPanelPart(UIType::CompletePanel, "Container/no,thanks"));
    // The scene change and the panel are awaited separately, because the selection opens only once
    // the start scene is back.
    ASSERT_TRUE(harness->RunUntil([] { return eng::SceneManager::GetActiveSceneName() == "start"; }, 10));
    ASSERT_TRUE(WaitPanel(UIType::SelectLevelPanel, 5));
    auto* select = UIManager::Instance()->GetUiByType(UIType::SelectLevelPanel)->As<SelectLevelPanel>();
    // Guards the access to entry 1 below, which would be out of range with fewer cards.
    ASSERT_GE(select->allSelectUis.size(), 2u);
    EXPECT_TRUE(select->allSelectUis[1]->startBtn->IsActiveSelf()) << "level 2 can be started";
    EXPECT_EQ(ErrorsContaining("Level1"), 0);
    EXPECT_EQ(ErrorsContaining("level1"), 0);
}

TEST_F(Level1PlayTest, ASecondVisitSkipsTheStoryPlaysTheMusicAtOnceAndShowsTheGuideAgain) {
    // The stored flag has to be there before the level is entered, as it decides whether the story
    // plays. Nothing is stored for the guide here, and it still appears.
    PlayerPrefsTool::SetBool("HAVE_OPEN_STORY_BG", true);
    StartGame();
    EnterLevelFromMenu(1);
    EXPECT_FALSE(IsOpen(UIType::StartBgPanel));
    EXPECT_TRUE(Music(AudioManager::BGM_IN));
    EXPECT_TRUE(IsOpen(UIType::GuidePanel));
    EXPECT_EQ(LastDialog(), "");
    PassGuide();
    harness->Frames(2);
    EXPECT_TRUE(Says("DIALOG_101"));
}

class Level1EdgeTest : public Level1PlayTest {
protected:
    void SetUp() override {
        // The base set-up comes first because the preference and the level need its world. The
        // guide shows even with the story skipped, and the opening dialog follows it. Both are
        // cleared so that each edge test begins with free controls and no dialog left over.
        Level1PlayTest::SetUp();
        PlayerPrefsTool::SetBool("HAVE_OPEN_STORY_BG", true);
        EnterLevel(1);
        PassGuide();
        harness->Frames(2);
        DismissDialog();
    }
    void Give(int id) {
        // Hands the prop over through the level, which opens the same message panel as a pick-up,
        // so it has to be closed too.
        Level()->GetGameProp(id);
        CloseProp();
    }
};

TEST_F(Level1EdgeTest, BeforeTheFenceOpensTheFireTheBoxAndTheDoorAnswerThatTheFenceIsChained) {
    Give(GamePropConst::ID_SPLIERS);
    SelectProp(GamePropConst::ID_SPLIERS);
    // The pliers stay selected throughout, to show that holding the right tool does not change the
    // answer until the chain itself is cut.
    for (const char* path : {"House/door/door_props", "Fire_focus", "Caustic_props"}) {
        ASSERT_TRUE(TapObj(L1_ROOT + path)) << path;
        harness->Frames(2);
        EXPECT_TRUE(Says("DIALOG_10001")) << path << ": " << LastDialog();
        // DIALOG_10003 is the door's own answer when it is locked. It must not appear yet, as the
        // fence is checked before the door.
        EXPECT_FALSE(Says("DIALOG_10003")) << path;
        DismissDialog();
    }
    // The camera can step back only from a close-up, so false here means that none was opened.
    EXPECT_FALSE(Level()->GetCameraControl()->CanStepBack()) << "the fire was not focused";
    EXPECT_FALSE(IsOpen(UIType::PropMessagePanel)) << "the box was not taken";
    EXPECT_TRUE(eng::GameObject::Find(L1_ROOT + "Caustic_props"));
    EXPECT_EQ(Inventory(), std::vector<int>{GamePropConst::ID_SPLIERS});
    auto* door = eng::GameObject::Find(L1_ROOT + "House/door/door_props")->GetComponent<Gate>();
    EXPECT_FALSE(door->isOpen);
    // The fence itself only says so.
    ASSERT_TRUE(TapObj(L1_ROOT + "Fences"));
    harness->Frames(2);
    EXPECT_TRUE(Says("DIALOG_10001"));
}

TEST_F(Level1EdgeTest, TheChainWithoutPliersStaysAndWithPliersGoesOnceOpeningTheGate) {
    // With empty hands the tap still hits the chain, but the flag stays false and the chain is
    // left for the second try.
    ASSERT_TRUE(TapObj(L1_ROOT + "FenceGate/Iron chain_props"));
    EXPECT_FALSE(L1()->isRound1FenceOpen);
    Give(GamePropConst::ID_SPLIERS);
    SelectProp(GamePropConst::ID_SPLIERS);
    ASSERT_TRUE(TapObj(L1_ROOT + "FenceGate/Iron chain_props"));
    harness->Frames(2);
    EXPECT_TRUE(L1()->isRound1FenceOpen);
    EXPECT_EQ(Inventory(), std::vector<int>{}) << "the pliers are used up";
    EXPECT_FALSE(eng::GameObject::Find(L1_ROOT + "FenceGate/Iron chain_props")) << "nothing left to cut twice";
    // The level's own reference also turns empty once the chain object is gone, so code that uses
    // it must test it first.
    EXPECT_FALSE(L1()->chain_prop);
    harness->Seconds(0.6f);
    EXPECT_TRUE(eng::GameObject::Find(L1_ROOT + "FenceGate/Fence_03_props")->GetComponent<Gate>()->isOpen);
    ASSERT_TRUE(TapObj(L1_ROOT + "Fences"));
    harness->Frames(2);
    EXPECT_EQ(LastDialog(), "") << "an open fence says nothing";
}

TEST_F(Level1EdgeTest, TheCarTurnedAwayAsksForAnotherAngleAndDoesNothing) {
    Turn(1);
    ASSERT_FLOAT_EQ(Level()->GetCameraControl()->curRoateY, 90);
    // The car's far end is in sight from here; its middle is not.
    eng::Vec2 p;
    // The tap needs a point that is visible from the side. TapObj on the car would not do, because
    // the car's middle is out of sight at 90 degrees.
    ASSERT_TRUE(harness->ScreenPointOf(L1_ROOT + "car/frontEnd", p));
    harness->Tap(p);
    harness->Frames(2);
    EXPECT_TRUE(Says("DIALOG_10002")) << LastDialog();
    EXPECT_FALSE(Level()->GetCameraControl()->CanStepBack()) << "no close-up of the car";
    DismissDialog();
    // Turning back shows that only the viewing angle was in the way: the same car now opens
    // without any other change.
    Turn(-1);
    ASSERT_TRUE(TapObj(L1_ROOT + "car"));
    SettleCamera();
    EXPECT_TRUE(Level()->GetCameraControl()->CanStepBack()) << "from the front the car opens its close-up";
}

TEST_F(Level1EdgeTest, TheDoorIsLockedWithoutTheFluidAndOnceOpenAnyTapFinishes) {
    // Sets only the flag and skips the chain, since the door's answer depends on this flag.
    L1()->isRound1FenceOpen = true;
    ASSERT_TRUE(TapObj(L1_ROOT + "House/door/door_props"));
    harness->Frames(2);
    EXPECT_TRUE(Says("DIALOG_10003"));
    DismissDialog();
    Give(GamePropConst::ID_CORROSIVE_FLUID);
    // The pliers are there as a bystander: after the door opens they must be the only prop left,
    // so just the fluid is used up.
    Give(GamePropConst::ID_SPLIERS);
    SelectProp(GamePropConst::ID_CORROSIVE_FLUID);
    ASSERT_TRUE(TapObj(L1_ROOT + "House/door/door_props"));
    EXPECT_TRUE(L1()->isRound1RoomOpen);
    EXPECT_EQ(Inventory(), std::vector<int>{GamePropConst::ID_SPLIERS});
    harness->Seconds(0.6f);
    EXPECT_TRUE(eng::GameObject::Find(L1_ROOT + "House/door/door_props")->GetComponent<Gate>()->isOpen);
    // With the door open the selected prop no longer counts, so even the unrelated pliers lead to
    // the completion panel.
    SelectProp(GamePropConst::ID_SPLIERS);
    ASSERT_TRUE(TapObj(L1_ROOT + "House/door/door_props"));
    EXPECT_TRUE(WaitPanel(UIType::CompletePanel, 1)) << "whatever prop is selected";
}

TEST_F(Level1EdgeTest, TheBurningFireTurnsTheWoodenBoxIntoTheFluidAndIgnoresOtherProps) {
    L1()->isRound1FenceOpen = true;
    Give(GamePropConst::ID_SPLIERS);
    ASSERT_TRUE(TapObj(L1_ROOT + "Fire_focus"));
    SettleCamera();
    // A prop the fire does not take: the tap lands, yet the inventory stays as it was.
    SelectProp(GamePropConst::ID_SPLIERS);
    ASSERT_TRUE(TapObj(L1_ROOT + "Fire_focus/fire"));
    EXPECT_EQ(Inventory(), std::vector<int>{GamePropConst::ID_SPLIERS});
    Give(GamePropConst::wooden_box);
    SelectProp(GamePropConst::wooden_box);
    ASSERT_TRUE(TapObj(L1_ROOT + "Fire_focus/fire"));
    // This also asserts that the fire produced something, as it fails when no message panel opens.
    CloseProp();
    // The order matters in this comparison: the box has left the list and the fluid is added at
    // its end, behind the untouched pliers.
    EXPECT_EQ(Inventory(), (std::vector<int>{GamePropConst::ID_SPLIERS, GamePropConst::ID_CORROSIVE_FLUID}));
}

}  // namespace
