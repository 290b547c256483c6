#pragma once
// NativePlugin: the native plugin class as the bridge sees it, one virtual per static method
// of "com.zembra.plugins.PluginAPI". Backends: none (nothing reachable), desktop (adverts drawn
// in-game, answered from a worker thread) and JNI (the Java class itself, Android).
//
// Every call answers whether it went through; false stands for an exception on the plugin's
// side, after which SDK gives its failure result. Advert calls that went through answer later
// through the callback, exactly once, from any thread.
#include <memory>
#include <optional>
#include <string>

namespace game {

class AdPlayCallback;

class NativePlugin {
public:
    virtual ~NativePlugin() = default;

    virtual bool exitGame() = 0;
    virtual bool playScreenOrVideo(int pos, std::shared_ptr<AdPlayCallback> callback) = 0;
    virtual bool showBanner() = 0;
    virtual bool hideBanner() = 0;
    virtual bool hideNative() = 0;
    virtual bool playNative(int pos, int xOfLeftBottom, int yOfLeftBottom, int width, int height,
                            std::shared_ptr<AdPlayCallback> callback) = 0;
    virtual std::optional<bool> checkCanPlayAtPosition(int pos, int flag) = 0;
    virtual std::optional<std::string> getUid() = 0;
    virtual bool sendEvent(const std::string& eventName, const std::string& eventValue) = 0;
    virtual std::optional<std::string> getChannel() = 0;
};

enum class NativeBackend {
    None,     // every advert answers false at once, strings are empty
    Desktop,  // the default on the desktop
    Jni,      // the default on Android; needs a Java VM (JniBridge::SetJavaVM)
};

}  // namespace game
