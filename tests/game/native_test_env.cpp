/*
 * Starts each test with no plugin, lets it swap in a scripted one, and puts the desktop backend
 * back afterwards. Bridge calls append callbacks to a state shared with the test, and Answer takes
 * them from the front. UseFakePlugin must come before Answer or Waiting, which dereference that
 * state.
 */
#include "tests/game/native_test_env.h"

#include <chrono>
#include <thread>

#include "game/native/SDK.h"

namespace gametest {

void NativeTest::SetUp() {
    GameTest::SetUp();
    UseRoots({ROOMLOCK_TEST_FIXTURES "/native", ROOMLOCK_ASSET_DIR});
    game::SDK::SetBackend(game::NativeBackend::None);
}

void NativeTest::TearDown() {
    game::SDK::SetBackend(game::NativeBackend::Desktop);
    GameTest::TearDown();
}

void NativeTest::UseFakePlugin() {
    fake = std::make_shared<FakePlugin::Shared>();
    game::SDK::mJava = std::make_unique<FakePlugin>(fake);
}

void NativeTest::Answer(bool ret) {
    std::shared_ptr<game::AdPlayCallback> cb;
    {
        std::lock_guard g(fake->lock);
        if (fake->waiting.empty()) return;
        cb = fake->waiting.front();
        fake->waiting.erase(fake->waiting.begin());
    }
    // Runs after the lock's scope has ended: the mutex is not recursive, and the plugin's request
    // methods take it too.
    cb->OnResult(ret);
}

bool NativeTest::RunUntilAnswered(const std::function<bool()>& pred, float realSeconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<float>(realSeconds);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        harness->Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

size_t NativeTest::Waiting() {
    std::lock_guard g(fake->lock);
    return fake->waiting.size();
}

}  // namespace gametest
