#include "game/native/DesktopPlugin.h"

#include <cctype>

#include "engine/base/Log.h"
#include "engine/frame/Engine.h"
#include "engine/serialize/SceneManager.h"
#include "game/native/AdPlayCallback.h"
#include "game/native/DesktopAdOverlay.h"
#include "game/native/PluginThread.h"

namespace game {

namespace {

std::string gChannelId;

// Started on the first answer; lives until the process ends.
PluginThread& AnswerThread() {
    static PluginThread thread;
    return thread;
}

void AnswerFromPluginThread(const std::shared_ptr<AdPlayCallback>& callback, bool ret) {
    if (!callback) return;
    // Tests and replays need the answer on a fixed frame: it still goes through MainPool, but
    // is queued from here instead of from the plugin's thread at whatever moment that runs.
    if (eng::SceneManager::IsDeterministic()) {
        callback->OnResult(ret);
        return;
    }
    AnswerThread().Post([callback, ret] { callback->OnResult(ret); });
}

}  // namespace

void DesktopPlugin::SetChannelId(std::string channelId) { gChannelId = std::move(channelId); }
const std::string& DesktopPlugin::ChannelId() { return gChannelId; }

bool DesktopPlugin::ReadChannelOption(int argc, const char* const* argv, std::string& error) {
    const std::string flag = "--channel";
    for (int i = 1; i < argc && argv[i]; i++) {
        std::string arg = argv[i];
        std::string id;
        if (arg == flag) {
            if (i + 1 >= argc || !argv[i + 1]) {
                error = "--channel needs a channel id, e.g. --channel 0001028";
                return false;
            }
            id = argv[++i];
        } else if (arg.rfind(flag + "=", 0) == 0) {
            id = arg.substr(flag.size() + 1);
        } else {
            continue;
        }
        bool ok = !id.empty() && id.size() <= 32;
        for (char c : id) ok = ok && (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_');
        if (!ok) {
            error = "--channel: a channel id is 1 to 32 letters, digits, '-' or '_'";
            return false;
        }
        SetChannelId(id);
    }
    return true;
}

bool DesktopPlugin::exitGame() {
    eng::Engine::quitRequested = true;
    return true;
}

bool DesktopPlugin::playScreenOrVideo(int pos, std::shared_ptr<AdPlayCallback> callback) {
    // A full-screen advert nobody asked for is not drawn over the game: answered as shown.
    if (pos >= 0 && !advertDemo) {
        AnswerFromPluginThread(callback, true);
        return true;
    }
    bool shown = DesktopAdOverlay::Show(pos, videoSeconds,
                                        [callback](bool ret) { AnswerFromPluginThread(callback, ret); });
    // Busy with another advert: this one is not shown, which the plugin answers as such.
    if (!shown) AnswerFromPluginThread(callback, false);
    return true;
}

bool DesktopPlugin::showBanner() {
    if (advertDemo) DesktopAdOverlay::ShowBannerStrip();
    return true;
}

bool DesktopPlugin::hideBanner() {
    DesktopAdOverlay::HideBannerStrip();
    return true;
}

bool DesktopPlugin::hideNative() { return true; }

bool DesktopPlugin::playNative(int pos, int, int, int, int, std::shared_ptr<AdPlayCallback> callback) {
    // No native-layout adverts on the desktop: answered as not shown.
    eng::Log::Info("desktop plugin: no native advert for position %d", pos);
    AnswerFromPluginThread(callback, false);
    return true;
}

std::optional<bool> DesktopPlugin::checkCanPlayAtPosition(int, int) { return true; }

std::optional<std::string> DesktopPlugin::getUid() { return std::string("desktop"); }

bool DesktopPlugin::sendEvent(const std::string& eventName, const std::string& eventValue) {
    eng::Log::Info("event (not sent anywhere): %s = %s", eventName.c_str(), eventValue.c_str());
    return true;
}

std::optional<std::string> DesktopPlugin::getChannel() { return gChannelId; }

bool DesktopPlugin::PressClose() {
    DesktopAdOverlay* overlay = DesktopAdOverlay::Current();
    if (!overlay) return false;
    overlay->OnClickClose();
    return true;
}

bool DesktopPlugin::IsAdvertShown() { return DesktopAdOverlay::Current() != nullptr; }

bool DesktopPlugin::IsBannerShown() { return DesktopAdOverlay::BannerShown(); }

}  // namespace game
