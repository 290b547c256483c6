#include "game/native/AdsManager.h"

#include "game/native/SDK.h"

namespace game {

void AdsManager::Start() {
    InvokeRepeating([this] { ShowBanner(); }, 0, static_cast<float>(bannerRefreshOff));
}

void AdsManager::ShowVedioAd(int code, std::function<void()> _videoCompleteHandler) {
    videoCompleteHandler = std::move(_videoCompleteHandler);
    // The answer may come after this manager is gone (end of the run): then it is dropped.
    eng::Ref<AdsManager> self(this);
    SDK::playVideoAd(code, [self](bool res) {
        if (self) self->VedioHandler(res);
    });
}

void AdsManager::ShowInsertAd(int code) { SDK::playScreenAd(code, {}); }

void AdsManager::ShowBanner() { SDK::showBanner(); }

void AdsManager::VedioHandler(bool res) {
    if (res) ShowVedioAdComplete();
}

void AdsManager::ShowVedioAdComplete() {
    if (!videoCompleteHandler) return;
    auto reward = videoCompleteHandler;  // kept: the slot is not cleared after it has run
    reward();
}

}  // namespace game
