/*
 * Turns the game's plugin requests into calls on one lazily made NativePlugin, picked by the
 * current backend setting. Each operation goes through getJava, which sets up the answer queue
 * first and then makes the plugin if none is held. A missing plugin or a failed call becomes a
 * default result here, so callers need no error path of their own.
 */
#include "game/native/SDK.h"

#include "game/native/AdPlayCallback.h"
#include "game/native/DesktopPlugin.h"
#include "game/native/JniPlugin.h"
#include "game/native/MainPool.h"

namespace game {

namespace {

#if defined(__ANDROID__)
NativeBackend gBackend = NativeBackend::Jni;
#else
NativeBackend gBackend = NativeBackend::Desktop;
#endif

std::unique_ptr<NativePlugin> MakePlugin() {
    switch (gBackend) {
    case NativeBackend::Desktop: return std::make_unique<DesktopPlugin>();
    case NativeBackend::Jni: return JniPlugin::Create();  // null while the class cannot be found
    case NativeBackend::None: break;
    }
    return nullptr;
}

void Fail(const std::function<void(bool)>& callback) {
    if (callback) callback(false);
}

}  // namespace

void SDK::SetBackend(NativeBackend backend) {
    gBackend = backend;
    // Only drops the held plugin; the new backend is made by the next getJava.
    mJava.reset();
}

NativeBackend SDK::Backend() { return gBackend; }

NativePlugin* SDK::getJava() {
    MainPool::TryInit();
    if (!mJava) mJava = MakePlugin();  // tried again on the next call when it fails
    return mJava.get();
}

void SDK::exitGame() {
    if (NativePlugin* p = getJava()) p->exitGame();
}

void SDK::playScreenAd(int pos, std::function<void(bool)> callback) {
    NativePlugin* p = getJava();
    // The callback is passed on without being moved from, because Fail still needs it when the
    // request does not go through. With no plugin the AdPlayCallback is not even made.
    if (!p || !p->playScreenOrVideo(pos, std::make_shared<AdPlayCallback>(callback))) Fail(callback);
}

void SDK::playVideoAd(int pos, std::function<void(bool)> callback) {
    NativePlugin* p = getJava();
    // The same plugin call as playScreenAd makes, so only `pos` can tell the two kinds apart.
    if (!p || !p->playScreenOrVideo(pos, std::make_shared<AdPlayCallback>(callback))) Fail(callback);
}

void SDK::showBanner() {
    if (NativePlugin* p = getJava()) p->showBanner();
}

void SDK::hideBanner() {
    if (NativePlugin* p = getJava()) p->hideBanner();
}

void SDK::hideNative() {
    if (NativePlugin* p = getJava()) p->hideNative();
}

void SDK::playNative(int pos, int xOfLeftBottom, int yOfLeftBottom, int width, int height,
                     std::function<void(bool)> callback) {
    NativePlugin* p = getJava();
    if (!p || !p->playNative(pos, xOfLeftBottom, yOfLeftBottom, width, height,
                             std::make_shared<AdPlayCallback>(callback)))
        Fail(callback);
}

bool SDK::checkCanPlayVideoAtPos(int pos) {
    NativePlugin* p = getJava();
    if (!p) return false;
    // A check that could not be made counts as "cannot play".
    return p->checkCanPlayAtPosition(pos, 1).value_or(false);
}

std::string SDK::getUid() {
    NativePlugin* p = getJava();
    if (!p) return {};
    return p->getUid().value_or(std::string());
}

void SDK::sendEvent(const std::string& eventName, const std::string& eventValue) {
    if (NativePlugin* p = getJava()) p->sendEvent(eventName, eventValue);
}

std::string SDK::GetChannel() {
    NativePlugin* p = getJava();
    if (!p) return {};
    return p->getChannel().value_or(std::string());
}

}  // namespace game
