#pragma once
// ChannelManager: the app-store channel this installation came from, read from the plugin
// when the manager is created (empty when the plugin is unavailable).
#include <string>

#include "game/core/Singleton.h"

namespace game {

class ChannelManager : public Singleton<ChannelManager> {
public:
    static constexpr const char* TAPTAP = "0001007";
    static constexpr const char* HAOYOU = "0001009";
    static constexpr const char* CHANNEL233 = "0001028";
    static constexpr const char* ANZHI = "0001035";

    std::string curChannelStr;

    void InitChannel();
    bool Is233Channel() const;
    bool IsTapTapChannel() const;
    bool IsHaoYouChannel() const;
    bool IsAnZhi() const;
    bool IsInterstitialChannel() const;  // 233 and AnZhi

protected:
    void Awake() override;
};

}  // namespace game
