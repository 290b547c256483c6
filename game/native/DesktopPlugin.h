#pragma once
// DesktopPlugin: the plugin on the desktop. Adverts are the game's own, drawn in-game over
// everything on a canvas of their own (not on the panel stack): a rewarded video states its
// reward, counts down and can be closed; closing early answers false, watching to the end
// true. The answer comes from a worker thread through AdPlayCallback, as on a phone. Adverts
// the player did not ask for (the banner, full-screen ones) stay off the desktop's screen and
// are answered as shown, unless `advertDemo` (--advert-demo) asks to see them as a phone
// would: then the banner is a strip at the top and a full-screen advert can be closed at once
// and answers true. Events are only logged: nothing leaves the machine.
#include <memory>
#include <string>

#include "game/native/NativePlugin.h"

namespace eng {
class GameObject;
}

namespace game {

struct GameOptions;

class DesktopAdOverlay;

class DesktopPlugin : public NativePlugin {
public:
    // The channel id reported by getChannel (the program's --channel option).
    static void SetChannelId(std::string channelId);
    static const std::string& ChannelId();
    // Takes "--channel ID" or "--channel=ID" from the program's arguments (main calls this).
    // An ID is 1 to 32 letters, digits, '-' or '_'; anything else is refused with the reason
    // in `error` and the channel stays as it was. No option: true, nothing changes.
    static bool ReadChannelOption(int argc, const char* const* argv, std::string& error);
    // The same from the options already read (main).
    static bool ApplyChannelOption(const GameOptions& options, std::string& error);
    // Seconds a rewarded video runs before it counts as watched (game clock, unscaled).
    static inline float videoSeconds = 5;
    // Draw the banner and full-screen adverts (a demonstration of a phone's adverts).
    static inline bool advertDemo = false;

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

    // Test hooks on the advert shown now (rewarded or full-screen): press its close button /
    // whether one is shown.
    static bool PressClose();
    static bool IsAdvertShown();
    static bool IsBannerShown();
};

}  // namespace game
