// The reach check on a small room: a drawer (a MoveObj) with a key inside and a camera looking
// down on it from a standing player's height. The key is inside the drawer because it lies below
// it; a lid key is inside a box because it lies within the lid's face and under it. A key whose
// collider stands above the drawer's front is reached through the closed drawer, and the line says
// which object, through which container, from which pose and where on which screen.
#include <gtest/gtest.h>

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/harness/Harness.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/serialize/Prefab.h"
#include "game/app/ReachCheck.h"

using namespace game;

namespace {

// keyTop: the top of the drawer key's collider above the drawer's middle (the front's top and the
// dresser's top plate are at 0.1).
eng::GameObject* Room(float keyTop, bool note = false) {
    nlohmann::json key = {{"name", "key"},
                          {"position", {0, keyTop - 0.03, 0.1}},
                          {"components", {{{"type", "BoxCollider"}, {"size", {0.1, 0.06, 0.1}}}, {{"type", "GamePropObj"}, {"gamePropId", 9}}}}};
    if (note) key["components"].push_back({{"type", "ContentNote"}, {"reachInside", "the drawer is glass"}});
    nlohmann::json room = nlohmann::json::parse(R"({
      "name": "Room",
      "children": [
        {"name": "eye", "position": [0, 1.6, -1.2], "rotation": [40, 0, 0], "components": [{"type": "Camera"}]},
        {"name": "dresser", "position": [0, 0.6, 0], "components": [{"type": "BoxCollider", "center": [0, -0.35, 0.2], "size": [0.8, 0.5, 0.4]}],
         "children": [
          {"name": "top", "components": [{"type": "BoxCollider", "center": [0, 0.11, 0.2], "size": [0.8, 0.02, 0.44]}]},
          {"name": "drawer", "components": [{"type": "MoveObj", "targetPos": [0, 0, -0.3]}, {"type": "BoxCollider", "center": [0, 0, -0.01], "size": [0.8, 0.2, 0.02]}]},
          {"name": "box", "position": [-1, -0.4, 0], "components": [{"type": "BoxCollider", "size": [1, 0.98, 1]}], "children": [
            {"name": "lid", "position": [0, 0.5, 0], "components": [{"type": "RotateObj", "targetRotate": [-100, 0, 0]}, {"type": "BoxCollider", "size": [1, 0.02, 1]}]},
            {"name": "lidKey", "position": [0, 0.3, 0], "components": [{"type": "BoxCollider", "size": [0.1, 0.05, 0.1]}, {"type": "GamePropObj", "gamePropId": 10}]}
          ]}
        ]}
      ]
    })");
    room["children"][1]["children"][1]["children"] = nlohmann::json::array({key});
    return eng::InstantiateJson(room, nullptr, "fixture");
}

std::string Reasons(const std::vector<ReachCheck::Reached>& r) {
    std::string s;
    for (const auto& x : r) s += x.inside.object->name + ": " + x.reason + "\n";
    return s;
}

TEST(ReachCheck, AKeyWhoseColliderStandsAboveTheClosedDrawerIsReachedAndNamedWithItsPose) {
    eng::Harness harness;
    struct Case {
        float keyTop;
        bool note;
        bool reached;
    };
    const Case cases[] = {{0.16f, false, true}, {0.08f, false, false}, {0.16f, true, false}};
    for (const Case& c : cases) {
        eng::GameObject* room = Room(c.keyTop, c.note);
        harness.Frame();
        auto inside = ReachCheck::FindInside();
        bool drawer = false, lid = false;
        for (const auto& in : inside) {
            drawer = drawer || (in.object->name == "key" && in.container->name == "drawer");
            lid = lid || (in.object->name == "lidKey" && in.container->name == "lid");
        }
        EXPECT_TRUE(drawer) << "the key lies below the drawer";
        EXPECT_TRUE(lid) << "the lid key lies under the lid, within the box";
        eng::Camera* cam = room->transform()->Find("eye")->gameObject->GetComponent<eng::Camera>();
        auto reached = ReachCheck::FromCamera(*cam, inside, "the eye");
        std::string got = Reasons(reached);
        if (c.reached) {
            ASSERT_EQ(reached.size(), 1u) << got;
            EXPECT_NE(got.find("key: can be tapped through the closed Room/dresser/drawer from the eye at 1024x768 ("), std::string::npos)
                << got;
        } else {
            EXPECT_EQ(got, "") << "key top " << c.keyTop;
        }
        eng::DestroyImmediate(room);
    }
}

}  // namespace
