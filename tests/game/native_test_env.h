#pragma once
// Shared ground of the native bridge tests: the game test world, a plugin the test scripts
// (FakePlugin) and the bridge put back to the desktop plugin afterwards.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "game/native/AdPlayCallback.h"
#include "game/native/NativePlugin.h"
#include "game/native/SDK.h"
#include "tests/game/core_test_env.h"

namespace gametest {

// Records every call; advert answers are kept for the test to give (from any thread).
class FakePlugin : public game::NativePlugin {
public:
    struct Shared {
        std::mutex lock;
        std::vector<std::shared_ptr<game::AdPlayCallback>> waiting;
        std::vector<int> positions;
        int banners = 0;
        bool failing = false;  // every call fails as if the Java side threw
        std::string channel = "0001028";
    };
    explicit FakePlugin(std::shared_ptr<Shared> s) : s_(std::move(s)) {}

    bool exitGame() override { return !s_->failing; }
    bool playScreenOrVideo(int pos, std::shared_ptr<game::AdPlayCallback> cb) override {
        std::lock_guard g(s_->lock);
        if (s_->failing) return false;
        s_->positions.push_back(pos);
        s_->waiting.push_back(std::move(cb));
        return true;
    }
    bool showBanner() override {
        std::lock_guard g(s_->lock);
        s_->banners++;
        return !s_->failing;
    }
    bool hideBanner() override { return !s_->failing; }
    bool hideNative() override { return !s_->failing; }
    bool playNative(int pos, int, int, int, int, std::shared_ptr<game::AdPlayCallback> cb) override {
        return playScreenOrVideo(pos, std::move(cb));
    }
    std::optional<bool> checkCanPlayAtPosition(int, int flag) override {
        if (s_->failing) return std::nullopt;
        return flag == 1;
    }
    std::optional<std::string> getUid() override {
        if (s_->failing) return std::nullopt;
        return std::string("uid-7");
    }
    bool sendEvent(const std::string&, const std::string&) override { return !s_->failing; }
    std::optional<std::string> getChannel() override {
        if (s_->failing) return std::nullopt;
        return s_->channel;
    }

private:
    std::shared_ptr<Shared> s_;
};

class NativeTest : public GameTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Installs a FakePlugin as the plugin class the bridge holds.
    void UseFakePlugin();
    // Gives the oldest waiting answer (main thread unless the test calls it elsewhere).
    void Answer(bool ret);
    size_t Waiting();
    // Runs frames until pred holds, for up to `realSeconds` of wall-clock time: answers come
    // from other threads, which frames of a headless harness can easily outrun.
    bool RunUntilAnswered(const std::function<bool()>& pred, float realSeconds = 10);

    std::shared_ptr<FakePlugin::Shared> fake;
};

}  // namespace gametest
