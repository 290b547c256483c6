/*
 * Fills a row of coin objects one tap at a time and triggers the lid on the last. curPutNum is
 * both the count of coins taken and the index of the next slot, so it must move by exactly one for
 * each coin used. Start finds the lid and the level controller; a tap looks for the controller
 * again if it was missing.
 */
#include "game/interactive/CoinMachine.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/serialize/FieldIO.h"
#include "game/data/GamePropConst.h"
#include "game/interactive/RotateObj.h"
#include "game/level/LevelBaseControl.h"
#include "game/level/LevelManager.h"

namespace game {

void CoinMachine::Start() {
    auto* manager = LevelManager::Instance();
    curLevelControl = manager ? manager->GetCurLevelControl() : nullptr;
    eng::Transform* lid = transform->Find("gaizi");
    gaizi = lid ? lid->gameObject->GetComponent<RotateObj>() : nullptr;
    if (!gaizi) eng::Log::Error("CoinMachine %s: no lid (RotateObj on \"gaizi\")", transform->GetPath().c_str());
    if (curAllCoin.empty())
        eng::Log::Error("CoinMachine %s: no coin slots in curAllCoin", transform->GetPath().c_str());
}

bool CoinMachine::InteractiveLogic() {
    if (!curLevelControl) {
        auto* manager = LevelManager::Instance();
        curLevelControl = manager ? manager->GetCurLevelControl() : nullptr;
    }
    LevelBaseControl* level = curLevelControl.Get();
    if (!level || !level->IsSelectProp(GamePropConst::coin_prop)) return false;
    const int slots = static_cast<int>(curAllCoin.size());
    // This also keeps the index below in range. With an empty curAllCoin the test is 0 >= 0, so
    // every coin is refused and the lid is not triggered from here.
    if (curPutNum >= slots) {
        // Full: the coin stays in the player's hand rather than vanishing.
        eng::Log::Error("CoinMachine %s: full (%d coins); the coin is refused", transform->GetPath().c_str(), slots);
        return false;
    }
    level->UseCurProp();
    if (eng::GameObject* coin = curAllCoin[curPutNum].Get())
        coin->SetActive(true);
    else
        eng::Log::Error("CoinMachine %s: coin slot %d has no object", transform->GetPath().c_str(), curPutNum);
    // A slot without an object still counts, otherwise the machine could not reach its last coin.
    ++curPutNum;
    // With three slots, coins go to indexes 0, 1 and 2, and the third makes 3 == 3. Further coins
    // are refused above, so this happens once.
    if (curPutNum == slots && gaizi) gaizi->Interactive();
    return false;
}

ENG_REGISTER_COMPONENT(CoinMachine, InteractiveBase, ENG_FIELD(CoinMachine, curAllCoin));

}  // namespace game
