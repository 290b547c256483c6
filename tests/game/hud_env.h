#pragma once
// Ground of the HUD and story tests: the core test world with the shipped tables and panel
// templates behind a small fixture folder (atlases with known sprite sizes, a one-view level,
// the inspection rig, a model), the managers the panels talk to, and taps on UI elements
// through the event system as a finger would land them.
#include <memory>
#include <string>

#include "engine/math/Math.h"
#include "engine/scene/GameObject.h"
#include "tests/game/core_test_env.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng

namespace game {
struct GamePropData;
class GamePanel;
class LevelBaseControl;
}  // namespace game

namespace hudtest {

class HudTest : public gametest::GameTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The fixture level (one view) with its HUD, after its first frames; level record id 999
    // (no opening dialog) unless a record is given.
    void LoadLevel(int levelRecordId = 999);
    // A record of the shipped prop table; fails the test when it is missing.
    std::shared_ptr<game::GamePropData> Prop(int id);
    // A made-up prop (not in the table).
    static std::shared_ptr<game::GamePropData> MakeProp(int id, bool isCanGet, bool isShow3D, int propType = 1,
                                                       std::string renderPath = "Prefabs/HudModel");

    // A tap at the centre of a UI element as the player would make it; false when the element
    // is missing, hidden or off screen.
    bool TapUi(eng::GameObject* obj);
    bool TapUi(const std::string& path);  // from the scene root, e.g. "Canvas/GamePanel/pauseBtn"
    static eng::Vec2 ScreenCentreOf(eng::GameObject* obj);

    static eng::GameObject* Obj(const std::string& path);
    // A part of a panel by its path below the panel's object.
    static eng::GameObject* Part(const eng::Component* panel, const std::string& path);
    template <class T>
    static T* PartAs(const eng::Component* panel, const std::string& path) {
        eng::GameObject* o = Part(panel, path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    static eng::Text* TextAt(const std::string& path);
    // The key's text in the current language.
    static std::string Lang(const std::string& key);

    game::LevelBaseControl* level = nullptr;
    game::GamePanel* hud = nullptr;
};

std::string HudFixtures();

}  // namespace hudtest
