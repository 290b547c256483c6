// The fire place, the gas stove with its knob, flame and flame spot, and the reveal surface,
// played by taps through the level camera.
#include <set>

#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/audio/AudioObject.h"
#include "game/interactive/Fire.h"
#include "game/interactive/FluorescentObj.h"
#include "game/interactive/GasStove.h"
#include "game/ui/UIManager.h"
#include "tests/puzzles/puzzle_env.h"

using namespace mechtest;
using namespace game;

namespace {

constexpr int MATCHES = 46;
constexpr int WOODEN_BOX = 47;
constexpr int GAS_KNOB = 6;
constexpr int FROZEN_KEY = 9;
constexpr int BRASS_KEY = 10;
constexpr int FLUORESCENT_AGENT = 23;

// The named "fire" source below an object, if one was made there.
AudioObject* FireSourceUnder(eng::GameObject* obj) {
    // Accepts a missing object, so a caller can pass the result of Obj straight in and check one
    // pointer for both cases.
    if (!obj) return nullptr;
    // A source matches by object name or by clip name, and the first match is returned.
    for (AudioObject* a : obj->GetComponentsInChildren<AudioObject>(true))
        if (a->gameObject->name == "fire" || a->GetClipName() == "fire") return a;
    return nullptr;
}

// Each test starts with an unlit fire and an empty level record, as the scene is loaded anew.
class MechFireTest : public MechTest {
protected:
    void SetUp() override {
        MechTest::SetUp();
        Load("mech_fire");
    }
    Fire* TheFire() const { return Comp<Fire>("fire"); }
};

TEST_F(MechFireTest, TheBurnablePropBeforeTheFireIsLitDoesNothingAndStaysInHand) {
    // An empty-handed tap must pass without effect; the empty record at the end covers this tap as
    // well as the one with the box.
    ASSERT_TRUE(Tap("fire"));  // nothing held
    Hold(WOODEN_BOX);
    ASSERT_TRUE(Tap("fire"));
    EXPECT_FALSE(TheFire()->haveFired);
    EXPECT_FALSE(Obj("fire/fireEff")->IsActiveSelf());
    EXPECT_TRUE(level->IsSelectProp(WOODEN_BOX));
    EXPECT_TRUE(level->told.empty());
}

TEST_F(MechFireTest, MatchesLightItWithACrackleAndThenTheBoxBurnsAndIsReported) {
    Hold(MATCHES);
    ASSERT_TRUE(Tap("fire"));
    EXPECT_TRUE(TheFire()->haveFired);
    EXPECT_TRUE(Obj("fire/fireEff")->IsActiveSelf());
    // The matches were the one prop held, so using them up empties the inventory.
    EXPECT_EQ(InventoryCount(), 0u) << "the matches are used up";
    AudioObject* crackle = FireSourceUnder(Obj("fire/fireEff"));
    ASSERT_NE(crackle, nullptr);
    EXPECT_TRUE(crackle->Loop());
    EXPECT_TRUE(level->told.empty()) << "lighting is not reported";

    Hold(MATCHES);  // more matches are not burnable: kept
    // Once the fire burns, it takes burnable props instead of matches, so the same prop that lit
    // it is now refused.
    ASSERT_TRUE(Tap("fire"));
    EXPECT_TRUE(level->IsSelectProp(MATCHES));
    Hold(WOODEN_BOX);
    ASSERT_TRUE(Tap("fire"));
    EXPECT_FALSE(level->IsSelectProp(WOODEN_BOX));
    // Comparing the whole list, not a count, also shows that no other name was reported.
    EXPECT_EQ(level->told, std::vector<std::string>{"fire"});
    Hold(WOODEN_BOX);  // each burnable prop is consumed and reported
    ASSERT_TRUE(Tap("fire"));
    EXPECT_EQ(level->TimesTold("fire"), 2);
}

TEST_F(MechFireTest, TheLitFlameFlickersInLightAndSize) {
    Hold(MATCHES);
    ASSERT_TRUE(Tap("fire"));
    auto* light = Obj("fire/fireEff/fireLight")->GetComponent<eng::Light>();
    ASSERT_NE(light, nullptr);
    // Sets of rounded values: the light is kept to a hundredth and the height to a thousandth, so
    // 1.234 goes in as 123 or 1234. Tiny float noise then does not pass for a flicker.
    std::set<int> intensities, heights;
    for (int i = 0; i < 60; ++i) {
        h->Frame();
        intensities.insert(static_cast<int>(light->intensity * 100));
        heights.insert(static_cast<int>(Obj("fire/fireEff")->transform()->localScale().y * 1000));
        EXPECT_GT(light->intensity, 0.5f);
        EXPECT_LT(light->intensity, 2.5f);
    }
    // More than ten different values in 60 frames means the flame keeps changing, not that it
    // switched once.
    EXPECT_GT(intensities.size(), 10u);
    EXPECT_GT(heights.size(), 10u);
}

TEST_F(MechFireTest, AFireWithoutAnEffectOrWithAnUnknownPropIsAContentErrorAndStillLights) {
    // Two separate faults are expected, and one must not keep the other from being logged.
    EXPECT_GE(ErrorsContaining("Level/levelObjs/Room/fire_bare"), 2);  // no "fireEff", prop 999
    Hold(MATCHES);
    ASSERT_TRUE(Tap("fire_bare"));
    // The lit state does not depend on the effect object being there.
    EXPECT_TRUE(Comp<Fire>("fire_bare")->haveFired);
}

class MechGasTest : public MechTest {
protected:
    void SetUp() override {
        MechTest::SetUp();
        Load("mech_gas");
    }
    GasStove* Stove() const { return Comp<GasStove>("GasCookerRoom1"); }
    // The socket, the knob and the flame spot are tried after the stove has focus, so the tests
    // that use them start here.
    void Focus() {
        ASSERT_TRUE(Tap("GasCookerRoom1"));
        h->Seconds(0.7f);
        ASSERT_TRUE(Stove()->isInteractive);
    }
    // Expects the stove to be focused already. Success shows as the knob object, hidden until
    // then, becoming active.
    void FitKnob() {
        Hold(GAS_KNOB);
        ASSERT_TRUE(Tap("GasCookerRoom1/knobSocket"));
        ASSERT_TRUE(Obj("GasCookerRoom1/gasButton")->IsActiveSelf());
    }
};

TEST_F(MechGasTest, TheFlameIsHiddenAtTheStartAndTheStoveAsksTheLevelBeforeFocusing) {
    EXPECT_FALSE(Obj("GasCookerRoom1/gasFires")->IsActiveSelf());
    EXPECT_FALSE(Obj("GasCookerRoom1/gasButton")->IsActiveSelf());
    // With the level refusing, the tap still lands but the stove must not gain focus. Clearing the
    // refusal lets the same tap work.
    level->refuse = {"GasCookerRoom1"};
    ASSERT_TRUE(Tap("GasCookerRoom1"));
    h->Seconds(0.7f);
    EXPECT_FALSE(Stove()->isInteractive);
    level->refuse.clear();
    Focus();
}

TEST_F(MechGasTest, OnlyTheKnobPropFitsTheSocket) {
    Focus();
    ASSERT_TRUE(Tap("GasCookerRoom1/knobSocket"));  // nothing held
    EXPECT_FALSE(Obj("GasCookerRoom1/gasButton")->IsActiveSelf());
    Hold(MATCHES);
    ASSERT_TRUE(Tap("GasCookerRoom1/knobSocket"));
    EXPECT_FALSE(Obj("GasCookerRoom1/gasButton")->IsActiveSelf());
    EXPECT_TRUE(level->IsSelectProp(MATCHES));
    FitKnob();
    EXPECT_FALSE(level->IsSelectProp(GAS_KNOB));
    // The refused matches are still there and the fitted knob is gone, which leaves one.
    EXPECT_EQ(InventoryCount(), 1u);
}

TEST_F(MechGasTest, EachKnobTapLightsOrPutsOutTheFlameAndTheCrackleSoundsOnlyWhileItBurns) {
    Focus();
    FitKnob();
    // Fetched before the first lighting: the source exists from the start and is silent because it
    // is inactive.
    AudioObject* crackle = Stove()->fireAudioObj.Get();
    ASSERT_NE(crackle, nullptr);
    EXPECT_FALSE(crackle->gameObject->IsActiveInHierarchy());
    // On, off and on again, so that the second lighting shows the sound starting anew after its
    // object was switched off.
    for (bool lit : {true, false, true}) {
        ASSERT_TRUE(Tap("GasCookerRoom1/gasButton"));
        EXPECT_EQ(Stove()->isFired, lit);
        EXPECT_EQ(Obj("GasCookerRoom1/gasFires")->IsActiveSelf(), lit);
        EXPECT_EQ(crackle->gameObject->IsActiveInHierarchy(), lit);
        if (lit) {
            EXPECT_TRUE(crackle->IsPlaying());
        }
    }
}

TEST_F(MechGasTest, HoldingTheFrozenKeyOverTheFlameGivesTheKeyAfterTwoSecondsWithInputBlocked) {
    Focus();
    ASSERT_TRUE(Tap("GasCookerRoom1/fireSpot"));  // nothing held: nothing happens
    EXPECT_EQ(Obj("GasCookerRoom1/fireSpot/firePos")->transform()->childCount(), 0);
    Hold(FROZEN_KEY);
    // Hold itself gives the frozen key through GetGameProp, which records it. Without this the
    // list would not be empty while the key is heated.
    level->gotProps.clear();
    ASSERT_TRUE(Tap("GasCookerRoom1/fireSpot"));
    // The key leaves the inventory at the tap, not when the two seconds are over.
    EXPECT_FALSE(level->IsSelectProp(FROZEN_KEY));
    eng::Transform* at = Obj("GasCookerRoom1/fireSpot/firePos")->transform();
    ASSERT_EQ(at->childCount(), 1) << "the key's model shows in the flame";
    EXPECT_NEAR(glm::length(at->GetChild(0)->localPosition()), 0, 1e-5);
    EXPECT_EQ(at->GetChild(0)->gameObject->layer, 0);
    EXPECT_NE(eng::GameObject::Find("Mask"), nullptr);
    EXPECT_TRUE(level->gotProps.empty());
    // 1.8 seconds and then 0.4 more, 2.2 in all, bracket the two-second wait from both sides.
    h->Seconds(1.8f);
    EXPECT_TRUE(level->gotProps.empty());
    h->Seconds(0.4f);
    EXPECT_EQ(level->gotProps, std::vector<int>{BRASS_KEY});
    // The model shown in the flame is taken away once the new key is given.
    EXPECT_EQ(at->childCount(), 0);
}

class MechRevealTest : public MechTest {
protected:
    void SetUp() override {
        MechTest::SetUp();
        Load("mech_reveal");
    }
    // Gives -1 when the component or its material is absent, which cannot be mistaken for a hidden
    // marking at 0.
    float Amount(const std::string& path) const {
        auto* f = Comp<FluorescentObj>(path);
        return f && f->curMaterial ? f->curMaterial->GetFloat(FluorescentObj::BLOOD_AMOUNT, -1) : -1;
    }
};

TEST_F(MechRevealTest, TheAgentRevealsTheMarkingOverTwoSecondsOnce) {
    struct Case {
        const char* path;
        bool propUsed;
    };
    // The two surfaces differ in one thing, whether the agent is used up, and the rest of the
    // sequence must be the same for both.
    for (Case c : {Case{"drawObj", true}, Case{"drawKeep", false}}) {
        EXPECT_EQ(Amount(c.path), 0) << c.path;
        Hold(5);  // the wrong prop
        ASSERT_TRUE(Tap(c.path));
        EXPECT_FALSE(Comp<FluorescentObj>(c.path)->isShow) << c.path;
        Hold(FLUORESCENT_AGENT);
        // Counted after Hold, so the agent in hand is included and its use shows as one less.
        const size_t before = InventoryCount();
        ASSERT_TRUE(Tap(c.path));
        EXPECT_EQ(InventoryCount(), c.propUsed ? before - 1 : before) << c.path;
        // Reported at the tap, before the marking has faded in.
        EXPECT_EQ(level->TimesTold(std::string(c.path) + "_Blood_Amount"), 1) << c.path;
        // Halfway through, the amount must lie strictly between hidden and shown; 1.1 seconds
        // later, 2.1 in all, it must have arrived at 1.
        h->Seconds(1.0f);
        EXPECT_GT(Amount(c.path), 0.2f) << c.path;
        EXPECT_LT(Amount(c.path), 1.0f) << c.path;
        h->Seconds(1.1f);
        EXPECT_NEAR(Amount(c.path), 1, 1e-4) << c.path;
        // Revealed for good: a second tap with the agent does nothing.
        Hold(FLUORESCENT_AGENT);
        // Even on the surface that uses up the agent, the count must now stay as it is.
        const size_t held = InventoryCount();
        ASSERT_TRUE(Tap(c.path));
        EXPECT_EQ(InventoryCount(), held) << c.path;
        EXPECT_EQ(level->TimesTold(std::string(c.path) + "_Blood_Amount"), 1) << c.path;
    }
}

TEST_F(MechRevealTest, EachSurfaceHasItsOwnMaterialAndOneShownFromTheStartStillTakesTheAgent) {
    EXPECT_EQ(Amount("drawStart"), 1);
    EXPECT_EQ(Amount("drawObj"), 0) << "the shared material is not touched";
    // isShow says that the agent was applied, not that the marking is visible: this surface starts
    // at 1 with the flag still false.
    EXPECT_FALSE(Comp<FluorescentObj>("drawStart")->isShow);
    Hold(FLUORESCENT_AGENT);
    ASSERT_TRUE(Tap("drawStart"));
    EXPECT_TRUE(Comp<FluorescentObj>("drawStart")->isShow);
    EXPECT_EQ(level->TimesTold("drawStart_Blood_Amount"), 1);
    h->Seconds(2.1f);
    // Checked again after the reveal has run, as writing to a shared material would show up on the
    // other surface.
    EXPECT_EQ(Amount("drawObj"), 0);
}

}  // namespace
