// Shortcuts a demanding player found, each closed: a prop taken through the closed thing that
// holds it (the reach check finds none left in these levels), a drawer and a bookcase that moved
// on a plain tap as well as for their locks, and a microwave dial whose hot and cold marks were
// the wrong way round.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/app/ReachCheck.h"
#include "game/interactive/MoveObj.h"
#include "game/interactive/RotateCommon.h"
#include "game/levels/LevelControl10.h"
#include "game/levels/LevelControl7.h"
#include "tests/levels/level7_env.h"

using namespace game;

namespace {

std::string Lines(const std::vector<ContentError>& errors) {
    std::string s;
    for (const auto& e : errors) s += e.message + "\n";
    return s;
}

struct Shut {
    int level;
    const char* object;     // the prop, by name
    const char* container;  // what holds it, by name
};

class ReachFixTest : public leveltest::LevelTest, public ::testing::WithParamInterface<Shut> {};

TEST_P(ReachFixTest, ThePropCannotBeTappedThroughWhatHoldsItFromAnyPose) {
    const Shut& s = GetParam();
    EnterLevel(s.level);
    ASSERT_NE(Level(), nullptr);
    bool found = false;
    for (const auto& in : ReachCheck::FindInside())
        found = found || (in.object->name == s.object && in.container->name == s.container);
    EXPECT_TRUE(found) << s.object << " is inside " << s.container;
    std::string lines = Lines(ReachCheck::Check(*harness, *Level(), "level" + std::to_string(s.level) + ".scene"));
    EXPECT_EQ(lines.find(s.object), std::string::npos) << lines;
}

INSTANTIATE_TEST_SUITE_P(Levels, ReachFixTest,
                         ::testing::Values(Shut{2, "frozen_key_props", "Icebox"}, Shut{5, "fluorescent_agent_props", "Cabinet"},
                                           Shut{6, "strange_sculpture_props", "Plane001"}, Shut{7, "diamond_plug_props", "chouti"}),
                         [](const ::testing::TestParamInfo<Shut>& info) { return "level" + std::to_string(info.param.level); });

class LockOnlyTest : public leveltest::Level7Test {};

TEST_F(LockOnlyTest, TheDrawerAndTheBookcaseMoveOnlyForTheirLocksAndStayOpen) {
    EnterLevel7();
    DismissDialog();
    LevelControl7* level = Level7();
    ASSERT_NE(level, nullptr);
    MoveObj* bookcase = level->moveGuiZi.Get();
    MoveObj* drawer = level->chouTi.Get();
    ASSERT_TRUE(bookcase && drawer);
    const eng::Vec3 shelf = bookcase->transform->localPosition(), front = drawer->transform->localPosition();

    // Plain taps, as the camera hands them over.
    bookcase->DoInteractive();
    drawer->DoInteractive();
    harness->Seconds(1.2f);
    EXPECT_EQ(bookcase->curMoveStatus, MoveStatus::Oringin);
    EXPECT_EQ(drawer->curMoveStatus, MoveStatus::Oringin);
    EXPECT_EQ(bookcase->transform->localPosition(), shelf);
    EXPECT_EQ(drawer->transform->localPosition(), front);

    // The locks open them once; a second solve, a second call or a tap leaves them open.
    level->DoInteractObjLogic("password BOX_UnLock");
    level->PhysGuizi({});
    harness->Seconds(1.2f);
    level->MoveGuiZi();
    level->DoInteractObjLogic("MoveLock_MoveLock_Unlock");
    level->DoInteractObjLogic("MoveLock_MoveLock_Unlock");
    bookcase->DoInteractive();
    drawer->DoInteractive();
    harness->Seconds(1.2f);
    EXPECT_EQ(bookcase->curMoveStatus, MoveStatus::Target);
    EXPECT_EQ(drawer->curMoveStatus, MoveStatus::Target);
    EXPECT_NEAR(bookcase->transform->localPosition().x, bookcase->targetPos.x, 1e-3f);
    EXPECT_NEAR(drawer->transform->localPosition().z, drawer->targetPos.z, 1e-3f);
}

// Where a mark of the dial's face lies, from its place in the painted texture (x to the right,
// y down) on the dial's square quad.
eng::Vec3 MarkOnDial(eng::Transform* dial, float u, float v, float side) {
    return dial->TransformPoint(eng::Vec3((u - 0.5f) * side, (0.5f - v) * side, 0));
}

class DialTest : public leveltest::LevelTest {};

TEST_F(DialTest, TheMicrowaveDialPointsAtTheFlameWhenHotAndAtTheSnowflakeWhenCold) {
    std::ifstream in(ROOMLOCK_ASSET_DIR "/Models/kit.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    auto kit = nlohmann::json::parse(text.str(), nullptr, false);
    nlohmann::json* dialModel = nullptr;
    std::function<void(nlohmann::json&)> find = [&](nlohmann::json& j) {
        if (dialModel || !j.is_object()) return;
        if (j.contains("lv10_knob_dial")) dialModel = &j["lv10_knob_dial"];
        for (auto& [k, v] : j.items()) find(v);
    };
    find(kit);
    ASSERT_NE(dialModel, nullptr) << "no lv10_knob_dial in the kit";
    float side = (*dialModel)["shapes"][0]["quad"][0].get<float>();
    eng::Vec2 flame{-1}, snow{-1};
    for (auto& op : (*dialModel)["materials"]["lv10_dial_face"]["texture"]["ops"]) {
        if (op.contains("circle") && op.value("color", "") == "#ffcc33") flame = {op["circle"][0].get<float>(), op["circle"][1].get<float>()};
        if (op.contains("line") && op.value("color", "") == "#1f6fd0" && snow.x < 0)
            snow = {(op["line"][0].get<float>() + op["line"][2].get<float>()) / 2, (op["line"][1].get<float>() + op["line"][3].get<float>()) / 2};
    }
    ASSERT_GE(flame.x, 0) << "the flame mark (its yellow heart)";
    ASSERT_GE(snow.x, 0) << "the snowflake mark";

    EnterLevel(10);
    LevelControl10* level = LevelAs<LevelControl10>();
    ASSERT_NE(level, nullptr);
    RotateCommon* knob = level->weiboController.Get();
    eng::Transform* dialAt = level->transform->Find("levelObjs/room/walls/wall4/focus/knobDial");
    ASSERT_TRUE(knob && dialAt);
    eng::GameObject* dial = dialAt->gameObject;
    // The knob as it is once fitted, in the microwave's close-up (its wall shown).
    for (eng::Transform* t = knob->transform; t; t = t->parent()) t->gameObject->SetActive(true);
    harness->Frames(2);
    eng::Transform* pointer = knob->transform->Find("pointer");
    ASSERT_NE(pointer, nullptr);
    struct Case {
        int index;
        eng::Vec2 mark;
        const char* what;
    };
    const Case cases[] = {{level->hotWeiBoIndex, flame, "hot: the flame"}, {level->coldWeiBoIndex, snow, "cold: the snowflake"}};
    for (const Case& c : cases) {
        for (int taps = 0; knob->curIndex != c.index; taps++) {
            ASSERT_LT(taps, 12) << "the knob does not reach setting " << c.index;
            knob->InteractiveLogic();
            harness->Seconds(0.4f);
        }
        eng::Vec3 centre = knob->transform->position();
        eng::Vec3 toPointer = pointer->position() - centre, toMark = MarkOnDial(dial->transform(), c.mark.x, c.mark.y, side) - centre;
        eng::Vec3 normal = dial->transform()->forward();
        toPointer -= normal * glm::dot(toPointer, normal);
        toMark -= normal * glm::dot(toMark, normal);
        float degrees = std::acos(std::clamp(glm::dot(glm::normalize(toPointer), glm::normalize(toMark)), -1.f, 1.f)) * 57.2958f;
        EXPECT_LT(degrees, 20) << "setting " << c.index << " (" << c.what << ") is " << degrees << " degrees off its mark";
    }
}

}  // namespace
