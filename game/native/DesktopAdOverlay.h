#pragma once
// DesktopAdOverlay: the desktop plugin's adverts, drawn in-game on a canvas of their own above
// everything (sorting order ADVERT_SORTING_ORDER), kept across scene loads and never on the
// panel stack. One advert at a time:
// - rewarded video (negative position codes): states the reward, counts down on the unscaled
//   game clock and has a close button; closing early answers false, the end of the countdown
//   answers true and closes it;
// - full-screen (other codes): a poster with a close button; answers true when it is closed
//   or its time is up (it was shown).
// The banner is a separate strip at the top left, clear of the HUD, that taps pass through.
// The answer is handed to `answer` on the main thread; the plugin forwards it from its own
// thread. An overlay destroyed before it answered answers false.
#include <functional>
#include <string>

#include "engine/base/Object.h"
#include "engine/scene/Component.h"

namespace eng {
class Text;
}

namespace game {

class DesktopAdOverlay : public eng::Component {
public:
    static constexpr int ADVERT_SORTING_ORDER = 32000;
    static constexpr int BANNER_SORTING_ORDER = 31000;
    // A banner shows for this long after each request, then leaves the screen to the game
    // (the next request comes 30 s later), so it never sits over the panels for good.
    static inline float bannerSeconds = 6;

    // Opens an advert; answers false (and shows nothing) while another one is shown.
    static bool Show(int pos, float seconds, std::function<void(bool)> answer);
    static void ShowBannerStrip();
    static void HideBannerStrip();

    static DesktopAdOverlay* Current();  // the advert shown now, or null
    static bool BannerShown();

    bool rewarded = false;
    float secondsLeft = 0;  // of the countdown

    void OnClickClose();

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void Answer(bool shownToTheEnd);
    void Build(int pos);
    void BuildRewardCard(int pos);
    std::function<void(bool)> answer_;
    eng::Ref<eng::Text> countdown_;
};

}  // namespace game
