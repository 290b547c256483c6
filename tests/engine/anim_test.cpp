// Keyframed clips on Animation and Animator under a fixed 0.1 s step.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/asset/Resources.h"
#include "engine/harness/Harness.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/serialize/Prefab.h"
#include "tests/engine/TestSupport.h"

using namespace eng;

namespace {

constexpr float kEps = 1e-4f;

// The lid lifts 1 m over a second while its hinge child turns 90 degrees.
const char* kLiftClip = R"({"length": 1, "curves": [
    {"path": "", "property": "position", "keys": [[0, 0, 0, 0], [1, 0, 1, 0]]},
    {"path": "Hinge", "property": "rotation", "keys": [[0, 0, 0, 0], [1, 0, 90, 0]]},
    {"path": "Hinge", "property": "scale", "keys": [[0.5, 1, 1, 1], [1, 2, 2, 2]]}]})";
// The x position is a triangle wave: 4t up to one second, then 8 - 4t back to zero at two. The
// ends match, so the loop has no jump.
const char* kSpinClip = R"({"length": 2, "loop": true, "curves": [
    {"path": "", "property": "position", "keys": [[0, 0, 0, 0], [1, 4, 0, 0], [2, 0, 0, 0]]}]})";

class AnimTest : public ::testing::Test {
protected:
    // Runs before the test body, so both clips are in place when Build creates components that ask
    // for them.
    void SetUp() override {
        Resources::Add("Anims/lift", AnimationClip::FromJson(kLiftClip, "lift", "lift.anim"));
        Resources::Add("Anims/spin", AnimationClip::FromJson(kSpinClip, "spin", "spin.anim"));
    }
    // Clears what this test registered, including clips or controllers added in its body, so that
    // nothing carries over to the next test. The harness member is still alive at this point.
    void TearDown() override { Resources::ClearCache(); }
    // Splices the text into a larger JSON document, so it must be a complete JSON array; malformed
    // text makes parse throw. The child is called Hinge because the lift clip's curves address it
    // by that path.
    GameObject* Build(const std::string& components) {
        auto node = nlohmann::json::parse(R"({"name": "Lid", "components": )" + components +
                                          R"(, "children": [{"name": "Hinge"}]})");
        return InstantiateJson(node, nullptr, "anim test");
    }
    Harness h{HarnessOptions{.frameStep = 0.1f}};
};

TEST_F(AnimTest, AClipPosesTheObjectAndItsChildrenAtTheirKeys) {
    auto lid = Build(R"([{"type": "Animation", "clips": ["Anims/lift", "Anims/spin"], "playAutomatically": false}])");
    auto* anim = lid->GetComponent<Animation>();
    ASSERT_NE(anim, nullptr);
    ASSERT_EQ(anim->clips.size(), 2u);
    h.Frames(2);
    EXPECT_FALSE(anim->IsPlaying());
    ASSERT_TRUE(anim->Play("lift"));
    EXPECT_TRUE(anim->IsPlaying("lift"));
    // Five frames are 0.5 s of a one-second clip, so the lift is half done: 0.5 m up and 45 of 90
    // degrees turned.
    h.Frames(5);
    auto* hinge = lid->transform()->Find("Hinge");
    EXPECT_NEAR(lid->transform()->localPosition().y, 0.5f, kEps);
    EXPECT_NEAR(hinge->localEulerAngles().y, 45.0f, 1e-2f);
    EXPECT_NEAR(hinge->localScale().x, 1.0f, kEps);  // holds before its first key
    EXPECT_NEAR(anim->normalizedTime(), 0.5f, kEps);
    h.Frames(3);
    // At 0.8 s the scale is (0.8 - 0.5) / 0.5 = 0.6 of the way from its key at 0.5 to its key at
    // 1, which gives 1 + 0.6 = 1.6.
    EXPECT_NEAR(hinge->localScale().x, 1.6f, kEps);
    h.Frames(5);  // clamps at the end and stops
    EXPECT_NEAR(lid->transform()->localPosition().y, 1.0f, kEps);
    EXPECT_NEAR(hinge->localEulerAngles().y, 90.0f, 1e-2f);
    EXPECT_FALSE(anim->IsPlaying());
}

TEST_F(AnimTest, SpeedScalesTimeAndLoopingClipsGoRound) {
    auto lid = Build(R"([{"type": "Animation", "clips": ["Anims/spin"], "speed": 2}])");
    auto* anim = lid->GetComponent<Animation>();
    h.Frames(3);  // plays automatically: 0.3 s at double speed = 0.6 s of clip
    EXPECT_TRUE(anim->IsPlaying("spin"));
    // Still on the rising half of the wave: 4 * 0.6 = 2.4.
    EXPECT_NEAR(lid->transform()->localPosition().x, 2.4f, kEps);
    h.Frames(7);  // 2.0 s of clip: round once
    EXPECT_NEAR(lid->transform()->localPosition().x, 0.0f, 1e-3f);
    h.Frames(2);
    // Twelve frames at double speed make 2.4 s, which wraps to 0.4 s in the two-second loop: 4 *
    // 0.4 = 1.6. The tolerance is wider here because x moves four units per second and so
    // magnifies rounding in the time.
    EXPECT_NEAR(lid->transform()->localPosition().x, 1.6f, 1e-3f);
    anim->speed = 0;  // holds
    h.Frames(5);
    EXPECT_NEAR(lid->transform()->localPosition().x, 1.6f, 1e-3f);
    // Zero speed is a pause, not an end: the clip still counts as playing until Stop.
    EXPECT_TRUE(anim->IsPlaying());
    anim->Stop();
    EXPECT_FALSE(anim->IsPlaying());
}

TEST_F(AnimTest, MissingClipsAndPathsAreLoggedAndSurvived) {
    int errors = Log::ErrorCount();
    auto lid = Build(R"([{"type": "Animation", "clips": ["Anims/none"], "playAutomatically": true}])");
    auto* anim = lid->GetComponent<Animation>();
    h.Frames(2);
    EXPECT_FALSE(anim->IsPlaying());
    // The lift clip is in Resources but not in this component's list, and Play looks in the list.
    EXPECT_FALSE(anim->Play("lift"));
    EXPECT_FALSE(anim->Play());
    auto broken = AnimationClip::FromJson(
        R"({"curves": [{"path": "Nowhere", "property": "position", "keys": [[0, 0, 0, 0], [1, 1, 1, 1]]},
                       {"path": "", "property": "colour", "keys": [[0, 0, 0, 0]]},
                       {"path": "", "property": "scale", "keys": [[0, 1, 1, 1], [2, 3, 3, 3]]},
                       {"path": "", "property": "material._Glow", "keys": [[0, 0, 0, 0]]},
                       {"path": "", "property": "position", "slot": 1, "keys": [[0, 0, 0, 0]]},
                       {"path": "", "property": "material._Glow", "keys": [[0, 1]]}]})",
        "broken", "broken.anim");
    ASSERT_TRUE(broken);
    // Three of the six are refused at load: the unknown property "colour", the _Glow curve whose
    // key has four numbers where a float takes a time and one value, and the position curve with a
    // slot. The wrong path "Nowhere" stays, since a path can be checked only against a real
    // object.
    EXPECT_EQ(broken->curves.size(), 3u);  // the last one is skipped at Play: no renderer
    // The JSON gives no length, so it comes from the latest key among the curves kept, the scale
    // key at 2 s.
    EXPECT_FLOAT_EQ(broken->length, 2.0f);
    anim->AddClip(broken);
    EXPECT_TRUE(anim->Play("broken"));
    h.Frames(10);
    // Curves without a target don't stop the others: one second into the two-second scale curve is
    // half way from 1 to 3.
    EXPECT_NEAR(lid->transform()->localScale().x, 2.0f, kEps);
    EXPECT_FALSE(AnimationClip::FromJson("[1, 2", "bad", "bad.anim"));
    // Compared with the count at the start, because earlier tests may have logged errors too.
    EXPECT_GE(Log::ErrorCount() - errors, 8);
}

TEST_F(AnimTest, AnAnimatorPlaysNamedStatesAndRunsBackwardsWithNegativeSpeed) {
    Resources::Add("Anims/lid", AnimatorController::FromJson(
                                    R"({"defaultState": "Up", "states": [{"name": "Up", "clip": "Anims/lift"},
                                        {"name": "Fast", "clip": "Anims/lift", "speed": 2}]})",
                                    "lid.controller"));
    auto lid = Build(R"([{"type": "Animator", "controller": "Anims/lid", "clips": ["Anims/spin"]}])");
    auto* animator = lid->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    // A clip from the component's own list becomes a state beside those of the controller.
    EXPECT_TRUE(animator->HasState("spin"));
    h.Frames(3);  // starts at the beginning of frame 1 and moves in each of the three
    EXPECT_EQ(animator->CurrentState(), "Up");
    EXPECT_NEAR(lid->transform()->localPosition().y, 0.3f, kEps);
    animator->Play("Fast");
    h.Frames(2);
    // Play starts the state from its beginning: two frames at speed 2 give 0.4. Carrying on from
    // the 0.3 already reached would give 0.7.
    EXPECT_NEAR(lid->transform()->localPosition().y, 0.4f, kEps);
    // The component's speed multiplies the state's own, so a frame now moves the clip by 0.1 * 2 *
    // -1 = -0.2 s. Five more frames would pass zero, where the clip clamps and stops.
    animator->speed = -1;
    h.Frames(1);
    EXPECT_NEAR(lid->transform()->localPosition().y, 0.2f, kEps);
    h.Frames(5);
    EXPECT_NEAR(lid->transform()->localPosition().y, 0.0f, kEps);
    EXPECT_FALSE(animator->IsPlaying());
    EXPECT_FALSE(animator->Play("Nope"));
    // A refused Play leaves the current state alone, even though that state has already finished.
    EXPECT_EQ(animator->CurrentState(), "Fast");
}

// The clip file moves the object, turns its hinge and brightens the hinge's own material.
TEST_F(AnimTest, AClipFilePosesTransformsAndMaterialFloatsAndReportsItsEndOnce) {
    enginetest::UseFixtureRoots();
    auto lever = Build(R"([{"type": "Animation", "clips": ["Animations/lever_pull"], "playAutomatically": false},
                           {"type": "Animator", "clips": ["Animations/lever_pull"]}])");
    auto* anim = lever->GetComponent<Animation>();
    auto* animator = lever->GetComponent<Animator>();
    auto* hinge = lever->transform()->Find("Hinge");
    auto shared = std::make_shared<Material>();
    // The test keeps its own pointer to the shared material, so it can check later that the clip
    // wrote to the renderer's own copy instead.
    hinge->gameObject->AddComponent<MeshRenderer>()->materials = {shared};
    ASSERT_EQ(anim->clips.size(), 1u);
    h.Frame();

    int ends = 0;
    anim->speed = 2;
    ASSERT_TRUE(anim->Play("lever_pull", [&] { ends++; }));
    h.Frames(2);  // 0.4 s of clip
    EXPECT_NEAR(lever->transform()->localPosition().z, 0.8f, kEps);
    // A turn of -48 degrees reads back as 312, since angles are reported from 0 to 360. The final
    // -60 likewise reads as 300.
    EXPECT_NEAR(hinge->localEulerAngles().x, 360 - 48.0f, 1e-2f);
    EXPECT_NEAR(hinge->GetComponent<MeshRenderer>()->material()->GetFloat("_Glow"), 0.4f, kEps);
    // The fallback of -1 comes back only if _Glow was never set on this material.
    EXPECT_EQ(shared->GetFloat("_Glow", -1), -1) << "the shared material is untouched";
    EXPECT_TRUE(anim->IsPlaying());
    EXPECT_EQ(ends, 0);
    h.Frames(3);  // reaches the end in the third
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_EQ(ends, 1);
    EXPECT_NEAR(lever->transform()->localPosition().z, 2.0f, kEps);
    EXPECT_NEAR(hinge->localEulerAngles().x, 300.0f, 1e-2f);
    EXPECT_NEAR(hinge->GetComponent<MeshRenderer>()->material()->GetFloat("_Glow"), 1.0f, kEps);
    h.Frames(3);
    EXPECT_EQ(ends, 1);

    // Stopped or replaced before the end: the callback is dropped.
    anim->Play("lever_pull", [&] { ends += 10; });
    anim->Stop();
    anim->Play("lever_pull", [&] { ends += 100; });
    anim->Play("lever_pull");
    h.Frames(10);
    // The steps of 10 and 100 tell the two dropped callbacks apart: a wrong 11 would point to the
    // stopped one, 101 to the replaced one.
    EXPECT_EQ(ends, 1);

    // The Animator reports the end of a state the same way, here from half way.
    anim->Stop();
    int stateEnds = 0;
    // The second argument is a fraction of the clip, not seconds. From half way, four frames stop
    // short of the end and two more pass it.
    ASSERT_TRUE(animator->Play("lever_pull", 0.5f, [&] { stateEnds++; }));
    h.Frames(4);
    EXPECT_EQ(stateEnds, 0);
    h.Frames(2);
    EXPECT_EQ(stateEnds, 1);
    EXPECT_NEAR(lever->transform()->localPosition().z, 2.0f, kEps);
}

}  // namespace
