#pragma once
// JniPlugin: the plugin class "com.zembra.plugins.PluginAPI" itself, through JNI. Answers
// arrive on any Java thread through NativeBooleanResultCB (see JniBridge.h); each request's
// callback is kept in a table under a lock until its one answer comes.
#include <memory>

#include "game/native/NativePlugin.h"

namespace game {

class JavaObject;

class JniPlugin : public NativePlugin {
public:
    static constexpr const char* PLUGIN_CLASS = "com/zembra/plugins/PluginAPI";

    // Null when there is no VM or the class cannot be found.
    static std::unique_ptr<NativePlugin> Create();
    // Requests whose answer has not come yet.
    static size_t WaitingAnswers();

    explicit JniPlugin(std::shared_ptr<JavaObject> pluginClass, std::shared_ptr<JavaObject> proxyClass);

    bool exitGame() override;
    bool playScreenOrVideo(int pos, std::shared_ptr<AdPlayCallback> callback) override;
    bool showBanner() override;
    bool hideBanner() override;
    bool hideNative() override;
    bool playNative(int pos, int xOfLeftBottom, int yOfLeftBottom, int width, int height,
                    std::shared_ptr<AdPlayCallback> callback) override;
    std::optional<bool> checkCanPlayAtPosition(int pos, int flag) override;
    std::optional<std::string> getUid() override;
    bool sendEvent(const std::string& eventName, const std::string& eventValue) override;
    std::optional<std::string> getChannel() override;

private:
    std::shared_ptr<JavaObject> class_;
    std::shared_ptr<JavaObject> proxyClass_;  // null: answers cannot come back, adverts fail
};

}  // namespace game
