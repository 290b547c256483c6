#pragma once
// Constants of the application.
namespace game {
struct AppConst {
    static constexpr const char* PACKAGE_NAME = "com.orvane.baseproject";  // the Android package name
};
}  // namespace game
