// The prefab kit: every kit prefab builds, carries the children its puzzle component will look
// for by name, has colliders that cover what they draw, and every part a player taps can be
// reached by a tap from in front (no frame or body collider in the way).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/asset/Resources.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Ray.h"
#include "engine/harness/Harness.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/serialize/Prefab.h"

namespace {

using eng::GameObject;
using eng::Vec3;

// Returns null when the prefab can't be loaded, so callers assert on the result before using it.
// The instance stays in the scene until the caller passes it to DestroyImmediate.
GameObject* Build(const std::string& path) {
    auto prefab = eng::Resources::Load<eng::Prefab>(path);
    if (!prefab) return nullptr;
    return eng::Instantiate(prefab);
}

// The path is relative to root, with a slash between levels, as in "door/dial". Root must not be
// null. A path that leads nowhere gives null rather than a failure, so each test decides how to
// report it.
GameObject* At(GameObject* root, const std::string& path) {
    eng::Transform* t = root->transform()->Find(path);
    return t ? t->gameObject : nullptr;
}

// Visits the parent before its children, depth first. The child count is read again on each step,
// so a callback that removes or reorders children would make the walk skip some.
void Walk(GameObject* o, const std::function<void(GameObject*)>& fn) {
    fn(o);
    for (size_t i = 0; i < o->ChildCount(); ++i) Walk(o->Child(i), fn);
}

// One row of the table. Paths are relative to the prefab's root, and an empty list means that
// check is passed over for this prefab. In tapFromFront an empty path stands for the root itself.
struct KitCase {
    const char* prefab;
    std::vector<const char*> children;       // must exist
    std::vector<const char*> inactive;       // must exist and start hidden
    std::vector<const char*> tapFromFront;   // reachable by a tap along +Z
};

// The table is built on the first call and shared by the tests. Keep one row per prefab file: a
// second row for the same prefab would upset the count in the first test. A hidden part belongs in
// the inactive list and not in children, since the two lists demand opposite active flags.
const std::vector<KitCase>& Cases() {
    static const std::vector<KitCase> cases = {
        {"Room", {"walls/wall1", "walls/wall2", "walls/wall3", "walls/wall4", "floor", "ceiling", "lights", "cameraControlPos/cameraZoomPos"}, {}, {}},
        {"RoomTiled", {"walls/wall4", "cameraControlPos/cameraZoomPos"}, {}, {}},
        {"Yard", {"ground", "lights", "cameraControlPos/cameraZoomPos"}, {}, {}},
        {"Door", {"leaf"}, {}, {"leaf"}},
        {"DoorWood", {"leaf"}, {}, {"leaf"}},
        {"DoorExterior", {"leaf"}, {}, {"leaf"}},
        {"GarageGate", {"leaf_left", "leaf_right"}, {}, {"leaf_left", "leaf_right"}},
        {"Window", {"sash"}, {}, {"sash"}},
        {"FenceGate", {"Fence_03_props", "Iron chain_props"}, {}, {"Iron chain_props"}},
        {"Fence", {"segment1", "segment5"}, {}, {""}},
        {"DrawerCabinet", {"cameraFocus", "drawer_top_left", "drawer_bottom_right"}, {}, {""}},
        {"Wardrobe", {"cameraFocus", "door_left", "door_right", "drawer_top", "drawer_bottom"}, {}, {"door_left", "door_right"}},
        {"Fridge", {"cameraFocus", "door_left", "door_right", "drawer_top", "drawer_bottom"}, {}, {"door_left", "door_right", "drawer_top", "drawer_bottom"}},
        {"Safe", {"cameraFocus", "door", "door/dial", "door/handle"}, {}, {"door/dial", "door/handle"}},
        {"Keypad", {"display", "keys/key_0", "keys/key_5", "keys/key_enter", "cameraFocus"}, {},
         {"keys/key_0", "keys/key_1", "keys/key_2", "keys/key_3", "keys/key_4", "keys/key_5", "keys/key_6", "keys/key_7",
          "keys/key_8", "keys/key_9", "keys/key_enter", "keys/key_clear"}},
        {"CombinationBox", {"wheels/wheel1", "wheels/wheel4"}, {}, {"wheels/wheel1", "wheels/wheel2", "wheels/wheel3", "wheels/wheel4"}},
        {"CombinationPadlock", {"wheels/wheel1", "wheels/wheel3"}, {}, {"wheels/wheel1", "wheels/wheel2", "wheels/wheel3"}},
        {"ArrowLock", {"key_up", "key_down", "key_left", "key_right"}, {}, {"key_up", "key_down", "key_left", "key_right"}},
        {"SliderLock", {"tile1", "tile4", "slots/slot1", "slots/slot4"}, {}, {"tile1", "tile2", "tile3", "tile4"}},
        {"SlidingBoard", {"poses/pos11", "poses/pos44", "cube_a", "cube_b", "cube_c"}, {},
         {"cube_a", "cube_b", "cube_c", "dir_up", "dir_down", "dir_left", "dir_right"}},
        {"SparkSocket", {"sparkPos"}, {}, {""}},
        {"SparkLock", {"socket1/sparkPos", "socket4/sparkPos", "cameraFocus"}, {}, {"socket1", "socket2", "socket3", "socket4"}},
        {"FuseBox", {"cameraFocus", "fuses", "fuses/fuse1", "fuses/fuse2", "switch"}, {"fuses/fuse3"}, {"fuses/fuse1", "fuses/fuse3", "switch"}},
        {"WallClock", {"button", "cameraFocus"}, {"hourPoint"}, {"hourPoint", "button"}},
        {"GasStove", {"cameraFocus", "gasFires", "knobSocket", "fireSpot/firePos"}, {"gasButton"}, {"gasButton"}},
        {"FirePlace", {}, {"fireEff"}, {""}},
        {"FireBarrel", {}, {"fireEff"}, {""}},
        {"Campfire", {}, {"fireEff"}, {""}},
        {"RevealPanel", {}, {}, {""}},
        {"CoinMachine", {"gaizi", "coins", "cameraFocus"}, {"coins/coin1", "coins/coin2", "coins/coin3"}, {""}},
        {"PictureFrame", {}, {"painting"}, {""}},
    };
    return cases;
}

TEST(ModelKit, EveryKitPrefabIsDescribedHere) {
    // A new kit prefab needs its named children listed above.
    size_t files = 0;
    // Looks only at files directly in the Kit folder; prefabs in subfolders would not be seen.
    for (auto& e : std::filesystem::directory_iterator(std::string(ROOMLOCK_ASSET_DIR) + "/Prefabs/Kit")) {
        if (e.path().extension() != ".prefab") continue;
        files++;
        // "Door.prefab" gives "Door", the same text the other tests append to "Prefabs/Kit/" when
        // they load it.
        std::string name = e.path().stem().string();
        bool listed = false;
        for (auto& c : Cases()) listed = listed || name == c.prefab;
        EXPECT_TRUE(listed) << name;
    }
    // The loop catches a file without a row. Comparing the counts catches the opposite case, a row
    // whose file is gone or a prefab listed twice.
    EXPECT_EQ(files, Cases().size());
}

TEST(ModelKit, NamedChildrenAreWhereThePuzzlesLookForThem) {
    eng::Harness h;
    for (auto& c : Cases()) {
        SCOPED_TRACE(c.prefab);
        GameObject* root = Build(std::string("Prefabs/Kit/") + c.prefab);
        ASSERT_NE(root, nullptr);
        for (const char* path : c.children) {
            GameObject* o = At(root, path);
            // This has to be an ASSERT because the next line dereferences o. It ends the whole
            // test, so prefabs further down the table are not checked until this one is mended.
            ASSERT_NE(o, nullptr) << path;
            EXPECT_TRUE(o->IsActiveSelf()) << path;
        }
        for (const char* path : c.inactive) {
            GameObject* o = At(root, path);
            ASSERT_NE(o, nullptr) << path;
            // The flag is asked of the part itself: in FuseBox the parent "fuses" must be active
            // while "fuses/fuse3" below it starts hidden.
            EXPECT_FALSE(o->IsActiveSelf()) << path << " should start hidden";
        }
        eng::DestroyImmediate(root);
    }
}

TEST(ModelKit, RoomHasFourWallsInFacingOrderAndLights) {
    eng::Harness h;
    GameObject* room = Build("Prefabs/Kit/Room");
    ASSERT_NE(room, nullptr);
    GameObject* walls = At(room, "walls");
    // Stops here on a wrong count, since the loop below reads children 0 to 3 by index.
    ASSERT_EQ(walls->ChildCount(), 4u);
    // Wall k and k + 1 face the camera at facing k x 90: +Z, +X, -Z, -X.
    const Vec3 dirs[4] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}};
    for (size_t k = 0; k < 4; ++k) {
        Vec3 p = walls->Child(k)->transform()->position();
        // Height is dropped, so only the horizontal direction from the origin counts. A dot above
        // 0.99 allows about 8 degrees: a wall at x 0.5, z 4 gives 0.992 and passes as wall 0,
        // while x 0.6 gives 0.989 and fails.
        EXPECT_GT(glm::dot(glm::normalize(Vec3(p.x, 0, p.z)), dirs[k]), 0.99f) << "wall" << k;
        EXPECT_NE(walls->Child(k)->GetComponent<eng::BoxCollider>(), nullptr);
    }
    EXPECT_FALSE(At(room, "lights")->GetComponentsInChildren<eng::Light>().empty());
    eng::DestroyImmediate(room);
}

TEST(ModelKit, CollidersCoverWhatTheyDraw) {
    // Colliders given on purpose rather than taken from the bounds (kit.json says why).
    const std::set<std::string> given = {"FuseBox/FuseBox"};
    eng::Harness h;
    for (auto& c : Cases()) {
        GameObject* root = Build(std::string("Prefabs/Kit/") + c.prefab);
        ASSERT_NE(root, nullptr) << c.prefab;
        Walk(root, [&](GameObject* o) {
            auto* r = o->GetComponent<eng::MeshRenderer>();
            auto* b = o->GetComponent<eng::BoxCollider>();
            // Only objects with both a drawn model and a box collider are compared. The exception
            // key is the prefab's name and the object's own name, not its path, so it covers any
            // object of that name in the prefab.
            if (!r || !b || !r->model || given.count(std::string(c.prefab) + "/" + o->name)) return;
            // Turns centre and size into two corners: centre 0.5 with size 1 spans 0 to 1. No
            // transform is applied to either box, so both must be in the object's own space.
            Vec3 clo = b->center - b->size * 0.5f, chi = b->center + b->size * 0.5f;
            for (const eng::ModelPart* p : r->DrawnParts())
                for (int a = 0; a < 3; ++a) {
                    // A collider larger than the mesh passes; only one that falls short by more
                    // than the small rounding slack fails.
                    EXPECT_LE(clo[a], p->boundsMin[a] + 1e-4f) << c.prefab << ": " << o->name;
                    EXPECT_GE(chi[a], p->boundsMax[a] - 1e-4f) << c.prefab << ": " << o->name;
                }
        });
        eng::DestroyImmediate(root);
    }
}

TEST(ModelKit, TappedPartsAreReachableFromInFront) {
    eng::Harness h;
    for (auto& c : Cases()) {
        for (const char* path : c.tapFromFront) {
            SCOPED_TRACE(std::string(c.prefab) + " / " + path);
            // Each path gets a fresh instance, so parts switched on for an earlier path can't
            // stand in the way of this one.
            GameObject* root = Build(std::string("Prefabs/Kit/") + c.prefab);
            ASSERT_NE(root, nullptr);
            GameObject* target = *path ? At(root, path) : root;
            ASSERT_NE(target, nullptr);
            // Hidden parts are shown for the test, as the puzzle shows them.
            for (GameObject* o = target; o; o = o->transform()->parent() ? o->transform()->parent()->gameObject : nullptr) o->SetActive(true);
            // Asks for any kind of collider on the target object itself; one on a child does not
            // count.
            auto* collider = target->GetComponent<eng::Collider>();
            ASSERT_NE(collider, nullptr) << "nothing to tap";
            Vec3 centre = collider->WorldCenter();
            eng::RaycastHit hit;
            // Starts 3 units in front of the collider's centre and travels along +Z through it, so
            // whatever stands between is hit first and named in the failure below.
            ASSERT_TRUE(eng::Physics::Raycast(eng::Ray{centre - Vec3(0, 0, 3), Vec3(0, 0, 1)}, hit));
            EXPECT_EQ(hit.collider->gameObject, target) << "a tap lands on " << hit.collider->gameObject->name;
            // Destroyed before the next build, or the old instance's colliders would still be
            // there for the next ray.
            eng::DestroyImmediate(root);
        }
    }
}

TEST(ModelKit, GasFlameSpotIsReachableFromAbove) {
    eng::Harness h;
    GameObject* stove = Build("Prefabs/Kit/GasStove");
    ASSERT_NE(stove, nullptr);
    GameObject* spot = At(stove, "fireSpot");
    Vec3 centre = spot->GetComponent<eng::Collider>()->WorldCenter();
    eng::RaycastHit hit;
    // The direction is the start offset reversed, so the ray passes exactly through the centre. It
    // comes down about 11 degrees off vertical, leaning in from the front, where 0.4 across goes
    // with 2 down.
    ASSERT_TRUE(eng::Physics::Raycast(eng::Ray{centre + Vec3(0, 2, -0.4f), glm::normalize(Vec3(0, -2, 0.4f))}, hit));
    EXPECT_EQ(hit.collider->gameObject, spot);
    eng::DestroyImmediate(stove);
}

}  // namespace
