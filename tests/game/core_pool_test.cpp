// The object pool by resource path (last in, first out) and the delayed helper components.
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/core/ActiveForTime.h"
#include "game/core/DestroyForTime.h"
#include "game/core/ObjectBuffer.h"
#include "game/core/ObjectBufferPool.h"
#include "tests/game/core_test_env.h"

using namespace game;

namespace {

// Every test starts with a new, empty pool and a separate parent for the objects it hands out.
class PoolTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        pool = eng::GameObject::Create("Pool")->AddComponent<ObjectBufferPool>();
        parent = eng::GameObject::Create("Parent")->transform();
    }
    ObjectBufferPool* pool = nullptr;
    eng::Transform* parent = nullptr;
};

TEST_F(PoolTest, TheLastCreatedPoolIsTheInstance) {
    EXPECT_EQ(ObjectBufferPool::Instance.Get(), pool);
    auto* second = eng::GameObject::Create("Pool2")->AddComponent<ObjectBufferPool>();
    // Instance follows the newest pool even while the older one still exists.
    EXPECT_EQ(ObjectBufferPool::Instance.Get(), second);
}

TEST_F(PoolTest, RecycledObjectsComeBackLastInFirstOut) {
    eng::GameObject* a = pool->GetObjByPath("Prefabs/Pooled", parent);
    eng::GameObject* b = pool->GetObjByPath("Prefabs/Pooled", parent);
    ASSERT_TRUE(a && b);
    ASSERT_NE(a, b);
    // The copy carries the path it was requested by, the same key the idle count is asked for
    // below.
    EXPECT_EQ(a->GetComponent<ObjectBuffer>()->path, "Prefabs/Pooled");
    a->GetComponent<ObjectBuffer>()->RecyclObjBuffer();
    // a goes back before b, so the next two requests must answer b and then a.
    b->GetComponent<ObjectBuffer>()->RecyclObjBuffer();
    EXPECT_FALSE(a->IsActiveSelf());
    EXPECT_EQ(pool->IdleCount("Prefabs/Pooled"), 2u);

    auto* other = eng::GameObject::Create("Other")->transform();
    EXPECT_EQ(pool->GetObjByPath("Prefabs/Pooled", other), b);
    EXPECT_TRUE(b->IsActiveSelf());
    // A reused object moves under the parent of the new request and does not stay under its first
    // one.
    EXPECT_EQ(b->transform()->parent(), other);
    EXPECT_EQ(pool->GetObjByPath("Prefabs/Pooled", other), a);
    EXPECT_NE(pool->GetObjByPath("Prefabs/Pooled", other), a);  // idle list empty: a new copy
}

TEST_F(PoolTest, APathNeverSeenMakesANewCopyAndAMissingTemplateAnswersNull) {
    eng::GameObject* made = pool->GetObjByPath("Prefabs/PooledAuto", parent);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->transform()->parent(), parent);
    EXPECT_EQ(pool->GetObjByPath("Prefabs/Missing", parent), nullptr);
    EXPECT_EQ(ErrorsContaining("Prefabs/Missing"), 1);
    // A template without ObjectBuffer is still copied and returned, with an error in the log; only
    // a missing template answers null.
    EXPECT_NE(pool->CreateNewObj("Prefabs/Plain", parent), nullptr);
    EXPECT_EQ(ErrorsContaining("has no ObjectBuffer"), 1);
}

TEST_F(PoolTest, AnObjectNeverStandsTwiceInTheIdleList) {
    auto* buffer = pool->GetObjByPath("Prefabs/Pooled", parent)->GetComponent<ObjectBuffer>();
    buffer->RecyclObjBuffer();
    // A second entry for the same object would let two later requests share it.
    buffer->RecyclObjBuffer();
    EXPECT_EQ(pool->IdleCount("Prefabs/Pooled"), 1u);
}

TEST_F(PoolTest, ADestroyedObjectLeavesItsIdleList) {
    eng::GameObject* a = pool->GetObjByPath("Prefabs/Pooled", parent);
    a->GetComponent<ObjectBuffer>()->RecyclObjBuffer();
    // Destroy takes effect with the frame that follows, unlike DestroyImmediate.
    eng::Destroy(a);
    harness->Frame();
    // The entry must be gone, or the next request would be given a destroyed object.
    EXPECT_EQ(pool->IdleCount("Prefabs/Pooled"), 0u);
    EXPECT_NE(pool->GetObjByPath("Prefabs/Pooled", parent), nullptr);
}

TEST_F(PoolTest, AnAutomaticObjectRecyclesItselfAfterItsDelayEachTimeItIsShown) {
    eng::GameObject* a = pool->GetObjByPath("Prefabs/PooledAuto", parent);  // disabledTime 0.5 s
    harness->Seconds(0.3f);
    EXPECT_TRUE(a->IsActiveSelf());
    // 0.3 s is short of the 0.5 s delay and 0.6 s is past it; the margins keep frame rounding from
    // deciding the result.
    harness->Seconds(0.3f);
    EXPECT_FALSE(a->IsActiveSelf());
    EXPECT_EQ(pool->IdleCount("Prefabs/PooledAuto"), 1u);

    // The reused object starts its delay anew when shown, so it recycles itself a second time.
    EXPECT_EQ(pool->GetObjByPath("Prefabs/PooledAuto", parent), a);
    harness->Seconds(0.6f);
    EXPECT_FALSE(a->IsActiveSelf());
    EXPECT_EQ(pool->IdleCount("Prefabs/PooledAuto"), 1u);
}

TEST_F(PoolTest, AnEarlyRecycleCancelsThePendingAutomaticOne) {
    eng::GameObject* a = pool->GetObjByPath("Prefabs/PooledAuto", parent);
    harness->Seconds(0.2f);
    a->GetComponent<ObjectBuffer>()->RecyclObjBuffer();
    EXPECT_EQ(pool->GetObjByPath("Prefabs/PooledAuto", parent), a);  // shown again at 0.2 s
    // This reaches 0.6 s. The first activation's recycle was due at 0.5 s and must not fire, while
    // the second, started at 0.2 s, is due at 0.7 s.
    harness->Seconds(0.4f);  // the first activation's recycle would fall here
    EXPECT_TRUE(a->IsActiveSelf());
    // Now at 0.8 s, past the second activation's due time.
    harness->Seconds(0.2f);
    EXPECT_FALSE(a->IsActiveSelf());
}

TEST_F(PoolTest, DelayedActivationAndDestruction) {
    eng::GameObject* target = eng::GameObject::Create("Target");
    target->SetActive(false);
    eng::GameObject* holder = eng::GameObject::Create("Holder");
    // The holder is switched off before the component is added, so the delay does not start until
    // time and activeObj are set.
    holder->SetActive(false);
    auto* active = holder->AddComponent<ActiveForTime>();
    active->time = 0.5f;
    active->activeObj = target;
    auto* doomed = eng::GameObject::Create("Doomed");
    doomed->SetActive(false);
    doomed->AddComponent<DestroyForTime>()->destroyTime = 0.5f;
    // The Ref turns false once the object is destroyed, whereas testing the raw pointer would tell
    // nothing.
    eng::Ref<eng::GameObject> doomedRef = doomed;
    holder->SetActive(true);  // created now, with its fields set
    doomed->SetActive(true);

    harness->Seconds(0.4f);
    EXPECT_FALSE(target->IsActiveSelf());
    EXPECT_TRUE(doomedRef);
    // 0.6 s in all, past both delays of 0.5 s.
    harness->Seconds(0.2f);
    EXPECT_TRUE(target->IsActiveSelf());
    EXPECT_FALSE(doomedRef);
}

}  // namespace
