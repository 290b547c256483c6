#pragma once
// AdsManager: rewarded videos for the screens that grant rewards, and the banner, requested
// at the first frame and then every bannerRefreshOff seconds for as long as the game runs.
// A reward runs only when the plugin answers that the video was watched to its end.
#include <functional>

#include "game/core/Singleton.h"
#include "game/native/AdType.h"

namespace game {

class AdsManager : public Singleton<AdsManager> {
public:
    // Position codes passed to the plugin.
    static constexpr int UNLOCK_LEVEL = -1;  // rewarded video: unlock a level
    static constexpr int GET_HINT = -2;      // rewarded video: unlock a hint
    static constexpr int EYE_REWARD = -3;    // rewarded video: more eyes on completion
    static constexpr int END_INTERST = 3;    // full-screen advert at completion
    static constexpr int bannerRefreshOff = 30;  // seconds between banner requests

    // The reward of the latest video request: one slot, replaced by each request, kept after
    // it has run.
    std::function<void()> videoCompleteHandler;

    void ShowVedioAd(int code, std::function<void()> videoCompleteHandler);
    void ShowInsertAd(int code);
    void ShowBanner();
    // The plugin's answer to a video request, on the main loop.
    void VedioHandler(bool res);
    void ShowVedioAdComplete();

protected:
    void Start() override;
};

}  // namespace game
