#pragma once
// Steps the playthrough tests of levels 9 and 10 share: taps on scene paths below the level's
// room, close-ups, dials, the inventory and the menu path to a late level card.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/serialize/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/data/GamePropData.h"
#include "game/data/LevelData.h"
#include "game/hud/GamePanel.h"
#include "game/hud/GamePropUi.h"
#include "game/level/CameraControl.h"
#include "game/level/LevelBaseControl.h"
#include "game/ui/MainUi.h"
#include "game/ui/UIManager.h"
#include "tests/levels/level_env.h"

namespace leveltest {

class LateLevelTest : public LevelTest {
protected:
    std::string ROOT;  // "LevelN/levelObjs/room/"

    eng::GameObject* Obj(const std::string& path) { return eng::GameObject::Find(ROOT + path); }
    bool Shown(const std::string& path) {
        eng::GameObject* o = Obj(path);
        return o && o->IsActiveInHierarchy();
    }
    // The shared steps, on paths below the room.
    void Tap(const std::string& path) { ASSERT_TRUE(TapObj(ROOT + path)) << path; }
    void Take(const std::string& path) { LevelTest::Take(ROOT + path); }
    void Focus(const std::string& path) {
        LevelTest::Focus(ROOT + path);
        ASSERT_TRUE(Level()->GetCameraControl()->CanStepBack()) << path << " has no close-up";
    }
    void Face(int facing) {
        auto yaw = [this] { return (static_cast<int>(Level()->GetCameraControl()->curRoateY) % 360 + 360) % 360 / 90; };
        for (int i = 0; i < 4 && yaw() != facing; i++) Turn((facing - yaw() + 4) % 4 <= 2 ? 1 : -1);
        ASSERT_EQ(yaw(), facing);
    }
    // Turns each wheel of a lock to its digit, one step per tap, letting every turn finish.
    void Dial(const std::string& lock, std::initializer_list<int> digits) {
        int i = 1;
        for (int d : digits) {
            for (int k = 0; k < d; k++) {
                Tap(lock + "/wheels/wheel" + std::to_string(i));
                harness->Seconds(0.35f);
            }
            i++;
        }
        harness->Frames(2);
    }
    void Give(int id) {
        Level()->GetGameProp(id);
        CloseProp();
    }
    // Main menu → level selection, scrolled to its end (the late cards lie off screen) → level num.
    void EnterFromMenuScrolled(int num) {
        auto* ui = game::UIManager::Instance();
        auto* menu = ui->GetUiByType(game::UIType::MainUi)->As<game::MainUi>();
        ASSERT_TRUE(TapUi(menu->startGameText->gameObject));
        ASSERT_TRUE(WaitPanel(game::UIType::SelectLevelPanel));
        harness->Seconds(0.5f);
        harness->Drag(eng::Vec2(1650, 540), eng::Vec2(300, 540), 20);
        harness->Seconds(1);
        eng::Transform* content = ui->GetUiByType(game::UIType::SelectLevelPanel)->uiBase->transform->Find("selectBg/Scroll View/Viewport/Content");
        ASSERT_NE(content, nullptr);
        ASSERT_TRUE(TapUi(content->GetChild(num - 1)->Find("startBtn")->gameObject));
        std::string scene = "level" + std::to_string(num);
        ASSERT_TRUE(harness->RunUntil([&] { return eng::SceneManager::GetActiveSceneName() == scene; }, 10));
        ASSERT_TRUE(harness->RunUntil([this] { return Level() != nullptr; }, 5));
        harness->Frames(3);
    }
    void Enter(int num) {
        EnterLevel(num);
        harness->Frames(2);
        DismissDialog();
    }
    // The two props joined in the combination panel.
    void Combine(int a, int b) {
        SelectProp(a);
        for (auto& s : Level()->GetGamePanel()->CurPropUiList())
            if (s && s->curData && s->curData->id == b) {
                ASSERT_TRUE(TapUi(s->gameObject));
                break;
            }
        ASSERT_TRUE(WaitPanel(game::UIType::CompositePanel, 1));
        ASSERT_TRUE(TapPanelPart(game::UIType::CompositePanel, "Container/compositeBtn"));
        harness->Frames(2);
        CloseProp();
    }
};

}  // namespace leveltest
