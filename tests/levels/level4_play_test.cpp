// Level 4 played headless through the camera and the UI: from the level selection through the
// study and the workshop to the completion panel, then the rules of the script one by one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/interactive/ArtBoard.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/core/EventDispatcher.h"
#include "game/data/DialogDataConst.h"
#include "game/data/GamePropConst.h"
#include "game/data/GamePropData.h"
#include "game/data/LevelData.h"
#include "game/data/LevelDataManager.h"
#include "game/data/UserDataManager.h"
#include "game/story/DialogPanel.h"
#include "game/hud/GamePanel.h"
#include "game/hud/GamePropUi.h"
#include "game/interactive/Gate.h"
#include "game/level/CameraControl.h"
#include "game/level/LevelManager.h"
#include "game/levels/LevelControl4.h"
#include "game/story/TypeWriterEffect.h"
#include "tests/levels/level_env.h"

using namespace game;

namespace {

const std::string R1 = "Level4/levelObjs/room1/";
const std::string R2 = "Level4/levelObjs/room2/";
// Built from R2, so it has to stay below it: constants in one source file are initialized from top
// to bottom.
const std::string MACHINE = R2 + "walls/wall2/Password machine/";

// Works with full scene paths instead of one root, because the play crosses two rooms. The helpers
// wait for the camera and for panels themselves, so a test can string them together without waits
// of its own, except where an object has to finish moving.
class Level4Test : public leveltest::LevelTest {
protected:
    // Null when there is no manager or the running level is of another type. Cam and Dialog pass
    // that on as null and as empty text; Back and Give do not check and need a running level.
    LevelControl4* L4() const {
        auto* m = LevelManager::Instance();
        return m ? dynamic_cast<LevelControl4*>(m->GetCurLevelControl()) : nullptr;
    }
    CameraControl* Cam() const { return L4() ? L4()->GetCameraControl() : nullptr; }
    // A screen point is only good while the camera stands still, so this waits for both the move
    // and the turn to end, up to a limit of 3. Reaching the limit is not reported.
    void Settle() {
        CameraControl* cam = Cam();
        if (cam) harness->RunUntil([cam] { return !cam->IsMovingCamera() && !cam->isRotateCamera; }, 3);
        harness->Frames(2);
    }
    // Levels 1 to 3 passed, then the selection's fourth card.
    void Enter() {
        StartGame();
        // Indexes 0 to 2 are levels 1 to 3. They are marked as passed before the menu is used, so
        // that the fourth card can be chosen.
        for (int i = 0; i < 3; i++) LevelDataManager::Instance()->allLevelDataList[i]->SetIsHavePass(true);
        EnterLevelFromMenu(4);
        ASSERT_NE(L4(), nullptr);
        Dismiss();
    }
    std::string Dialog() const {
        GamePanel* hud = L4() ? L4()->GetGamePanel() : nullptr;
        DialogPanel* d = hud ? hud->GetDialogPanel() : nullptr;
        if (!d || !d->gameObject->IsActiveInHierarchy() || !d->TypeWrite()) return "";
        return d->TypeWrite()->curStr;
    }
    // Takes the language key itself, not a dialog id.
    bool Says(const std::string& key) const { return Dialog().find(Lang(key)) != std::string::npos; }
    void Dismiss() {
        for (int i = 0; i < 12 && !Dialog().empty(); i++) {
            harness->Tap(eng::Vec2(960, 700));
            harness->Frames(2);
        }
    }
    // Settles before the tap so that the target is not moving on screen, and runs two frames after
    // it so that a dialog can be read at once.
    bool Tap(const std::string& path) {
        Settle();
        bool ok = TapObj(path);
        harness->Frames(2);
        return ok;
    }
    // Picking up a prop must bring the message panel. It is closed and waited out here, since it
    // would otherwise still be open at the next tap.
    void Take(const std::string& path) {
        ASSERT_TRUE(Tap(path)) << path;
        ASSERT_TRUE(WaitPanel(UIType::PropMessagePanel, 1)) << path;
        ASSERT_TRUE(TapPanelPart(UIType::PropMessagePanel, "okBtn"));
        ASSERT_TRUE(WaitNoPanel(UIType::PropMessagePanel, 1));
    }
    void Back() {
        ASSERT_TRUE(TapUi(L4()->GetGamePanel()->CameraBackBtn()));
        Settle();
    }
    // Drags touch 0 by 120 to the right for 1 or to the left for -1. The frame between move and
    // release lets the game see the drag before the finger lifts. Four swipes one way make a full
    // turn.
    void Swipe(int dir) {
        Settle();
        eng::Vec2 from(960, 300);
        harness->Press(from);
        eng::Input::FeedTouch(0, eng::TouchPhase::Moved, from + eng::Vec2(120.0f * dir, 0));
        harness->Frame();
        harness->Release(from + eng::Vec2(120.0f * dir, 0));
        Settle();
    }
    // Hands over a prop without the search for it, then closes the same message panel that Take
    // deals with.
    void Give(int id) {
        L4()->GetGameProp(id);
        ASSERT_TRUE(WaitPanel(UIType::PropMessagePanel, 1));
        ASSERT_TRUE(TapPanelPart(UIType::PropMessagePanel, "okBtn"));
        ASSERT_TRUE(WaitNoPanel(UIType::PropMessagePanel, 1));
    }
    bool Shown(const std::string& path) const {
        eng::GameObject* o = eng::GameObject::Find(path);
        return o && o->IsActiveInHierarchy();
    }

    // The whole solution from the opening view to the completion panel.
    void PlaySolution() {
        // The study: the note in the dresser, the padlock of the cupboard, the wardrobe.
        Swipe(1);
        ASSERT_TRUE(Tap(R1 + "Container/dresser"));
        ASSERT_TRUE(Tap(R1 + "Container/dresser/drawer_top_left"));
        ASSERT_TRUE(Tap(R1 + "Container/dresser/drawer_top_right"));
        harness->Seconds(0.6f);
        Take(R1 + "Container/dresser/drawer_top_right/postcard_props");
        Back();
        ASSERT_TRUE(Tap(R1 + "Container/Door_panel/leaf"));  // the closed door brings the close-up
        // Taps for each wheel: seven on wheel1, one on wheel2, four on wheel3. The pause after
        // each tap lets a wheel finish its step before the next one.
        const int code[3] = {7, 1, 4};
        for (int w = 0; w < 3; w++)
            for (int i = 0; i < code[w]; i++) {
                ASSERT_TRUE(Tap(R1 + "Container/Door_panel/physPassLock/wheels/wheel" + std::to_string(w + 1)));
                harness->Seconds(0.35f);
            }
        // No tap opens the cupboard: the right code does, and the wait covers its opening.
        harness->Seconds(0.8f);
        Take(R1 + "Container/cupboard/painting_lighthouse_props");
        Back();
        Swipe(1);
        ASSERT_TRUE(Tap(R1 + "Container/wardrobe/door_left"));
        harness->Seconds(0.7f);
        Take(R1 + "Container/wardrobe/painting_forest_props");
        Take(R1 + "Container/wooden_horse_props");
        ASSERT_TRUE(Tap(R1 + "Container/wardrobe/door_left"));  // shut again, out of the way
        Swipe(1);
        Swipe(1);
        // Fourth swipe to the right since the start, so the view is back at yaw 0, facing the
        // frames.
        ASSERT_FLOAT_EQ(Cam()->curRoateY, 0);
        // Both paintings hung; the boxes wait for the step back.
        ASSERT_TRUE(Tap(R1 + "walls/wall1/paintings/leftFrame/ArtBoard"));  // an empty frame brings the close-up
        // 13 and 14 are the two paintings taken above. Each has to be selected before its frame is
        // tapped.
        SelectProp(13);
        ASSERT_TRUE(Tap(R1 + "walls/wall1/paintings/leftFrame/ArtBoard"));
        SelectProp(14);
        ASSERT_TRUE(Tap(R1 + "walls/wall1/paintings/rightFrame/ArtBoard"));
        EXPECT_TRUE(Says("DIALOG_10010")) << Dialog();
        EXPECT_FALSE(L4()->windowBox->IsActiveSelf()) << "the boxes come only when the camera is back";
        Dismiss();
        // Stepping back resets the camera, and that event is what shows the boxes.
        Back();
        harness->Frames(2);
        ASSERT_TRUE(L4()->windowBox->IsActiveSelf());
        ASSERT_TRUE(Tap(R1 + "walls/wall2/windowBoxes/box_props_on"));
        Settle();
        // Index 0 of AllLevelObjs is the study, index 1 the workshop.
        ASSERT_EQ(L4()->GetCurLevelObj(), L4()->AllLevelObjs()[1].Get());
        // The workshop: the chair and key 8, the dresser and key 5, the pocket watch.
        Swipe(-1);
        ASSERT_TRUE(Tap(R2 + "Container/chair_props_room2"));
        harness->Seconds(0.7f);
        Take(R2 + "Container/button_8_props");
        Swipe(1);
        Swipe(1);
        ASSERT_TRUE(Tap(R2 + "Container/dresser"));
        // The camera has to be in the close-up of the dresser first, which the tap before this one
        // brings.
        ASSERT_TRUE(Tap(R2 + "Container/dresser/drawer_top_right"));
        harness->Seconds(0.6f);
        Take(R2 + "Container/dresser/drawer_top_right/button_5_props");
        Back();
        Take(R2 + "Container/pocket_watch_props");
        // The swipes in this room add up to -1 + 1 + 1 - 1 = 0, so the machine is in the view the
        // player arrives with.
        Swipe(-1);
        ASSERT_TRUE(Tap(MACHINE.substr(0, MACHINE.size() - 1)));
        // The code needs both the 5 and the 8, so the two missing buttons are fitted before any
        // key is pressed.
        SelectProp(GamePropConst::ID_BUTTON_5);
        ASSERT_TRUE(Tap(MACHINE + "Broken button_05"));
        SelectProp(GamePropConst::ID_BUTTON_8);
        ASSERT_TRUE(Tap(MACHINE + "Broken button_08"));
        // The code is 5828, with the 8 pressed twice, and enter submits it.
        for (const char* k : {"5", "8", "2", "8", "enter"}) ASSERT_TRUE(Tap(MACHINE + "passwordLockRoom2/keyBoard/" + k)) << k;
        harness->Seconds(0.8f);
        Take(MACHINE + "green_key_props");
        Back();
        // Through the door, turned left, back into the study; the key unties the pallet.
        Swipe(-1);
        ASSERT_TRUE(Tap(R2 + "walls/wall4/door_props_room2"));
        // The first tap opened the door; it must finish swinging before the second tap goes
        // through.
        harness->Seconds(0.7f);
        ASSERT_TRUE(L4()->gateRoom1->isOpen) << "the same doorway seen from the study";
        ASSERT_TRUE(Tap(R2 + "walls/wall4/door_props_room2"));
        Settle();
        ASSERT_EQ(L4()->GetCurLevelObj(), L4()->AllLevelObjs()[0].Get());
        ASSERT_TRUE(Tap(R1 + "Container/Pallet_props/checkFocus"));
        SelectProp(GamePropConst::ID_KEY_GREEN);
        ASSERT_TRUE(Tap(R1 + "Container/Pallet_props/checkFocus/tie_lock_room1"));
        // The flag is set as soon as the lock is undone, while the pallet still needs the wait
        // below before the ladder is used.
        ASSERT_TRUE(L4()->isDiJiaoOpen);
        harness->Seconds(1.2f);
        Back();
        ASSERT_TRUE(Tap(R1 + "Container/hatch/Ladder"));
        ASSERT_TRUE(WaitPanel(UIType::CompletePanel, 2));
    }
};

TEST_F(Level4Test, TheSolutionPlaysFromTheSelectionToTheCompletionAndStoresTheRecords) {
    Enter();
    int eyes = UserDataManager::Instance()->CurEyeNum();
    PlaySolution();
    auto record = LevelDataManager::Instance()->allLevelDataList[3];
    // Index 3 is level 4, and index 4, checked below, is the level it unlocks. The 3 memorials
    // match the postcard, the wooden horse and the pocket watch; the other props are used up on
    // the way.
    EXPECT_TRUE(record->IsHavePass());
    EXPECT_EQ(record->GetCurMostMemorial(), 3);
    EXPECT_NE(record->GetMostSpeed(), "");
    EXPECT_GT(UserDataManager::Instance()->CurEyeNum(), eyes) << "the reward is paid";
    EXPECT_TRUE(LevelDataManager::Instance()->allLevelDataList[4]->IsCanPlay());
    EXPECT_EQ(ErrorsContaining("level4"), 0);
    // Scene paths write the name with a capital L, so both spellings are searched for.
    EXPECT_EQ(ErrorsContaining("Level4"), 0);
}

}  // namespace

namespace {

// The script's rules, each from a fresh entry into the study.
class Level4RuleTest : public Level4Test {
protected:
    // Enters the level for each rule, which Level4Test leaves to the test itself.
    void SetUp() override {
        Level4Test::SetUp();
        Enter();
    }
};

TEST_F(Level4RuleTest, TheBoxesComeOnlyOnceTheCameraIsBackFromTheCloseUpOfTheLastPainting) {
    // Without the boxes this tap must bring only the line and leave the player in the study.
    ASSERT_TRUE(Tap(R1 + "walls/wall2/windowBoxes"));
    EXPECT_TRUE(Says("DIALOG_10011")) << "too high before the boxes: " << Dialog();
    Dismiss();
    ASSERT_EQ(L4()->GetCurLevelObj(), L4()->AllLevelObjs()[0].Get());
    Give(13);
    Give(14);
    ASSERT_TRUE(Tap(R1 + "walls/wall1/paintings/leftFrame/ArtBoard"));
    SelectProp(13);
    ASSERT_TRUE(Tap(R1 + "walls/wall1/paintings/leftFrame/ArtBoard"));
    EXPECT_FALSE(Says("DIALOG_10010")) << "one frame is still empty";
    // One painting is not enough to start the wait: the script registers for the camera event only
    // when both frames are filled.
    EXPECT_FALSE(L4()->IsWaitingForCameraReset());
    SelectProp(14);
    ASSERT_TRUE(Tap(R1 + "walls/wall1/paintings/rightFrame/ArtBoard"));
    EXPECT_TRUE(Says("DIALOG_10010")) << Dialog();
    EXPECT_TRUE(L4()->IsWaitingForCameraReset());
    // Time alone must not bring the boxes; only the step back may.
    harness->Seconds(1);
    EXPECT_FALSE(L4()->windowBox->IsActiveSelf()) << "still in the close-up";
    Dismiss();
    Back();
    EXPECT_TRUE(L4()->windowBox->IsActiveSelf());
    EXPECT_FALSE(L4()->IsWaitingForCameraReset()) << "the handler removed itself";
    // A handler left behind would run again at every later camera reset.
    EXPECT_EQ(EventDispatcher::Instance()->ListenerCount(EventNameList::CameraResetPosEvent), 0u);
}

TEST_F(Level4RuleTest, TheWayBetweenTheRoomsTakesItsDirectionFromTheYaw) {
    struct Case {
        const char* name;
        float yaw;
        int to;
        CameraMoveEff eff;
    };
    // The yaw counts as it stands, not reduced to one turn: -90 and 270 are the same heading, yet
    // the second door slides right to left for one and left to right for the other.
    const std::vector<Case> cases = {
        {"door_props_room1_In_Gate", 0, 1, CameraMoveEff::LeftToRight},
        {"door_props_room1_In_Gate", 90, 1, CameraMoveEff::RightToLeft},
        {"door_props_room2_In_Gate", -90, 0, CameraMoveEff::RightToLeft},
        {"door_props_room2_In_Gate", 270, 0, CameraMoveEff::LeftToRight},
        {"door_props_room2_In_Gate", 0, 0, CameraMoveEff::LeftToRight},
    };
    for (const auto& c : cases) {
        // The slide of the case before may still be running, and it has to end before the yaw is
        // set by hand.
        Settle();
        Cam()->curRoateY = c.yaw;
        L4()->DoInteractObjLogic(c.name);
        // The slide starts from the side the effect names.
        float x = Cam()->gameObject->GetComponentInChildren<eng::Camera>()->transform->localPosition().x;
        EXPECT_EQ(L4()->GetCurLevelObj(), L4()->AllLevelObjs()[c.to].Get()) << c.name << " at " << c.yaw;
        EXPECT_FLOAT_EQ(x, c.eff == CameraMoveEff::LeftToRight ? -3.0f : 3.0f) << c.name << " at " << c.yaw;
    }
}

// Calls the script's rows directly, without camera or raycast, so objects of both rooms can be
// tried from the study. The rows share state, so the order matters: the chair frees the doors, and
// the green key removes the lock.
TEST_F(Level4RuleTest, DoorsChairLockAndLadderAnswerAsTheirRowsSay) {
    LevelControl4* level = L4();
    // Either door before the chair moved: nothing, and no line.
    EXPECT_FALSE(level->DoInteractObjLogic("door_props_room1"));
    EXPECT_FALSE(level->DoInteractObjLogic("door_props_room2"));
    EXPECT_EQ(Dialog(), "");
    EXPECT_TRUE(level->DoInteractObjLogic("chair_props_room2"));
    EXPECT_FALSE(level->DoInteractObjLogic("chair_props_room2")) << "the chair moves once";
    // The chair stands in the workshop, yet moving it also frees the door on the study's side.
    EXPECT_TRUE(level->DoInteractObjLogic("door_props_room1"));
    // The ladder before the pallet opens does nothing.
    level->DoInteractObjLogic("Ladder");
    harness->Frames(2);
    EXPECT_FALSE(IsOpen(UIType::CompletePanel));
    // Anything but the green key on the tie lock: "locked", the lock stays.
    Give(GamePropConst::ID_BUTTON_5);
    SelectProp(GamePropConst::ID_BUTTON_5);
    // The refused button must not be used up: the inventory check further down still expects it.
    level->DoInteractObjLogic("tie_lock_room1");
    EXPECT_TRUE(Says("DIALOG_10015")) << Dialog();
    EXPECT_TRUE(level->tie_lock_room1);
    EXPECT_FALSE(level->isDiJiaoOpen);
    Dismiss();
    Give(GamePropConst::ID_KEY_GREEN);
    SelectProp(GamePropConst::ID_KEY_GREEN);
    level->DoInteractObjLogic("tie_lock_room1");
    // The flag changes at once, but the destroyed lock needs the frames to leave the scene before
    // Find is asked for it.
    harness->Frames(2);
    EXPECT_FALSE(eng::GameObject::Find(R1 + "Container/Pallet_props/checkFocus/tie_lock_room1")) << "the lock is gone";
    EXPECT_TRUE(level->isDiJiaoOpen);
    EXPECT_EQ(Inventory(), std::vector<int>{GamePropConst::ID_BUTTON_5}) << "the key was used up";
    // A broken key takes only its own button.
    level->DoInteractObjLogic("Broken button_08");
    EXPECT_FALSE(level->passLockKey8->IsActiveSelf());
    SelectProp(GamePropConst::ID_BUTTON_5);
    level->DoInteractObjLogic("Broken button_05");
    EXPECT_TRUE(level->passLockKey5->IsActiveSelf());
    // Fitting button 5 uses it up, and it was the last prop.
    EXPECT_TRUE(Inventory().empty());
}

TEST_F(Level4RuleTest, LeavingTheLevelWhileWaitingForTheCameraRemovesTheHandler) {
    // Showing the painting on each board makes the frames count as filled, so the single call
    // below starts the wait without any props.
    for (auto& board : L4()->room1Arts) board->gameObject->transform()->Find("painting")->gameObject->SetActive(true);
    L4()->DoInteractObjLogic("ArtBoard");
    ASSERT_EQ(EventDispatcher::Instance()->ListenerCount(EventNameList::CameraResetPosEvent), 1u);
    // The level goes away before the camera is ever reset, so the handler cannot remove itself by
    // running. The dispatcher outlives the level and would otherwise keep a handler for a
    // destroyed object.
    eng::Destroy(L4()->gameObject);
    harness->Frames(2);
    EXPECT_EQ(EventDispatcher::Instance()->ListenerCount(EventNameList::CameraResetPosEvent), 0u);
}

}  // namespace
