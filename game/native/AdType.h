#pragma once

namespace game {

// Kinds of advert the plugin knows.
enum class AdType { ScreenAd = 0, Video = 1, Banner = 2, Native = 3, Splash = 4 };

}  // namespace game
