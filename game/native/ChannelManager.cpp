/*
 * Caches the plugin's channel id when the manager awakes; the checks are exact string comparisons
 * with that copy, so an empty or unlisted id makes each of them false.
 */
#include "game/native/ChannelManager.h"

#include "game/native/SDK.h"

namespace game {

void ChannelManager::Awake() { InitChannel(); }

void ChannelManager::InitChannel() { curChannelStr = SDK::GetChannel(); }

bool ChannelManager::Is233Channel() const { return curChannelStr == CHANNEL233; }
bool ChannelManager::IsTapTapChannel() const { return curChannelStr == TAPTAP; }
bool ChannelManager::IsHaoYouChannel() const { return curChannelStr == HAOYOU; }
bool ChannelManager::IsAnZhi() const { return curChannelStr == ANZHI; }
bool ChannelManager::IsInterstitialChannel() const { return Is233Channel() || IsAnZhi(); }

}  // namespace game
