#include "game/native/AdPlayCallback.h"

#include "engine/base/Log.h"
#include "game/native/MainPool.h"

namespace game {

AdPlayCallback::AdPlayCallback(std::function<void(bool)> _callback)
    : callback(std::move(_callback)), generation_(MainPool::Generation()) {
    eng::Log::Error("BooleanResultCB new...");
}

void AdPlayCallback::OnResult(bool ret) {
    if (!callback) return;
    if (generation_ != MainPool::Generation()) return;  // asked for in a world that is gone
    MainPool::AddItem(MainPoolItem{callback, ret});
}

}  // namespace game
