#pragma once
// SDK: the game's single bridge to the native plugin "com.zembra.plugins.PluginAPI". Every
// operation first makes sure the answer queue exists (MainPool::TryInit) and the plugin class
// is held (mJava, looked up again on each call until it is found). It never fails outward:
// with the plugin unreachable, or a call failing on its side, advert requests call their
// callback with false before returning, strings are empty and checks false. Main thread.
#include <functional>
#include <memory>
#include <string>

#include "game/native/NativePlugin.h"

namespace game {

class SDK {
public:
    static inline std::unique_ptr<NativePlugin> mJava;

    static void exitGame();
    static void playScreenAd(int pos, std::function<void(bool)> callback);
    static void playVideoAd(int pos, std::function<void(bool)> callback);
    static void showBanner();
    static void hideBanner();
    static void hideNative();
    static void playNative(int pos, int xOfLeftBottom, int yOfLeftBottom, int width, int height,
                           std::function<void(bool)> callback);
    static bool checkCanPlayVideoAtPos(int pos);
    static std::string getUid();
    static void sendEvent(const std::string& eventName, const std::string& eventValue);
    static std::string GetChannel();

    // Which plugin the next look-up makes; forgets the one held. Desktop by default
    // (Jni on Android).
    static void SetBackend(NativeBackend backend);
    static NativeBackend Backend();

private:
    static NativePlugin* getJava();
};

}  // namespace game
