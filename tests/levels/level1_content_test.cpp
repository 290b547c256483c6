// Level 1's scene holds every object its script and its solution name, in the places they are
// named from, with the components that make the solution work.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/interactive/CallToLevel.h"
#include "game/interactive/Fire.h"
#include "game/interactive/FocusParentObj.h"
#include "game/interactive/GamePropObj.h"
#include "game/interactive/Gate.h"
#include "game/data/CompositeDataManager.h"
#include "game/data/GamePropDatamanager.h"
#include "game/data/GamePropData.h"
#include "game/data/GamePropConst.h"
#include "game/data/HintDataManager.h"
#include "game/data/LanguageManager.h"
#include "game/level/RoundControl.h"
#include "game/levels/LevelControl1.h"
#include "tests/levels/level1_env.h"

using namespace game;
using leveltest::L1_ROOT;

namespace {

// Adds nothing to the shared fixture; the separate type gives these checks a suite name of their
// own, while L1 comes from the base.
class Level1ContentTest : public leveltest::Level1Test {};

// Looks the object up by its scene path first and then asks it for the component, so null means
// either that the path is missing or that the object has no T.
template <class T>
T* At(const std::string& path) {
    eng::GameObject* o = eng::GameObject::Find(path);
    return o ? o->GetComponent<T>() : nullptr;
}

TEST_F(Level1ContentTest, EveryNameTheScriptAndTheSolutionUseIsInTheSceneWithItsRole) {
    EnterLevel(1);
    LevelControl1* level = L1();
    // A fatal check, because the lines below read fields through this pointer.
    ASSERT_NE(level, nullptr);
    EXPECT_NE(At<RoundControl>("Level1/levelObjs/round1"), nullptr);
    EXPECT_EQ(level->AllLevelObjs().size(), 1u);
    EXPECT_TRUE(level->chain_prop);
    EXPECT_TRUE(level->fenceGate);
    // The two checks above only show that the references are set. The cast looks at the object's
    // real type, so a fence gate of another class fails here.
    EXPECT_NE(dynamic_cast<Gate*>(level->fenceGate.Get()), nullptr) << "the fence gate swings open";

    // The role is a plain function pointer, so only lambdas without captures fit in the table. The
    // last field serves only the failure message.
    struct Case {
        std::string path;
        bool (*role)(eng::GameObject*);
        const char* what;
    };
    // Paths are relative to L1_ROOT: "car" is looked up as Level1/levelObjs/round1/Container/car.
    const std::vector<Case> cases = {
        {"FenceGate/Iron chain_props", [](eng::GameObject* o) { return o->GetComponent<CallToLevel>() != nullptr; }, "reports its name"},
        {"FenceGate/Fence_03_props", [](eng::GameObject* o) { return o->GetComponent<Gate>() != nullptr; }, "a gate"},
        {"Fences", [](eng::GameObject* o) { return o->GetComponent<CallToLevel>() != nullptr; }, "reports its name"},
        {"car", [](eng::GameObject* o) { return o->GetComponent<FocusParentObj>() != nullptr; }, "a close-up that asks first"},
        {"Fire_focus", [](eng::GameObject* o) { return o->GetComponent<FocusParentObj>() != nullptr; }, "a close-up that asks first"},
        {"Fire_focus/fire", [](eng::GameObject* o) {
             // The pointer is tested first, so an object without a Fire fails its role instead of
             // crashing the test.
             auto* f = o->GetComponent<Fire>();
             return f && f->haveFired && f->canFireObjId == GamePropConst::wooden_box;
         }, "a burning fire that takes the wooden box"},
        {"Caustic_props", [](eng::GameObject* o) {
             auto* p = o->GetComponent<GamePropObj>();
             return p && p->isNeedCallToLevel && p->gamePropId == 47;
         }, "the wooden box, asking the level first"},
        {"House/door/door_props", [](eng::GameObject* o) {
             auto* g = o->GetComponent<Gate>();
             return g && g->isNeedCallToLevel && g->needPropId == 0;
         }, "the door, asking the level first"},
        {"car/pliers_half_left_props", [](eng::GameObject* o) { auto* p = o->GetComponent<GamePropObj>(); return p && p->gamePropId == 2; }, "left half"},
        {"pliers_half_right_props", [](eng::GameObject* o) { auto* p = o->GetComponent<GamePropObj>(); return p && p->gamePropId == 3; }, "right half"},
    };
    for (const auto& c : cases) {
        // A missing object ends the test, since the role would dereference null. A wrong role is
        // only recorded, and the remaining rows still run.
        eng::GameObject* o = eng::GameObject::Find(L1_ROOT + c.path);
        ASSERT_NE(o, nullptr) << c.path;
        EXPECT_TRUE(c.role(o)) << c.path << ": " << c.what;
    }

    // The pliers come from the two halves; the table must say so.
    auto* recipes = CompositeDataManager::Instance();
    ASSERT_NE(recipes, nullptr);
    // 2 and 3 are the ids that the rows above expect on the left and right halves, so scene and
    // recipe are held to the same pair.
    auto made = recipes->CompositeGameProp({GamePropDatamanager::Instance()->GetDataById(2), GamePropDatamanager::Instance()->GetDataById(3)});
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->id, GamePropConst::ID_SPLIERS);

    // Every memorial of level 1 (ids 101-103) lies somewhere in the scene.
    std::vector<int> memorials;
    // The search starts at Level1 and not at L1_ROOT, so props outside the container count too.
    for (GamePropObj* p : eng::GameObject::Find("Level1")->GetComponentsInChildren<GamePropObj>(true)) {
        auto data = GamePropDatamanager::Instance()->GetDataById(p->gamePropId);
        // Every prop in the scene needs a data row, not just the memorials, because its type is
        // read from that row next.
        ASSERT_NE(data, nullptr) << p->gameObject->name << " names prop " << p->gamePropId;
        if (data->propType == GamePropConst::COLLCT_PROP_TYPE) memorials.push_back(p->gamePropId);
    }
    // Sorting makes the comparison independent of the order in the scene. The exact list also
    // catches duplicates: 101, 101, 102, 103 would fail.
    std::sort(memorials.begin(), memorials.end());
    EXPECT_EQ(memorials, (std::vector<int>{101, 102, 103}));

    // A nudge and an answer for each of the six steps of its chart, with texts in every language row.
    auto hints = HintDataManager::Instance()->GetHintDataByLevel(1);
    EXPECT_EQ(hints.size(), 12u);
    // The key is the fixed prefix plus the hint's id, so id 7 would look up hint_desc_language7. A
    // key without a text comes back as MISSING_KEY_TEXT.
    for (auto& h : hints) EXPECT_NE(Lang("hint_desc_language" + std::to_string(h->id)), LanguageManager::MISSING_KEY_TEXT) << h->id;
    // Comparing whole lists instead of sizes makes a failure print the error texts themselves.
    EXPECT_EQ(Errors(), std::vector<std::string>{}) << "the level loads without content errors";
}

}  // namespace
