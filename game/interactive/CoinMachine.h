#pragma once
// CoinMachine: takes coins one by one (the selected coin_prop); the lid ("gaizi") opens when the
// last coin slot is filled.
#include <vector>

#include "engine/base/Object.h"
#include "game/level/InteractiveBase.h"

namespace eng {
class GameObject;
}

namespace game {

class LevelBaseControl;
class RotateObj;

class CoinMachine : public InteractiveBase {
public:
    std::vector<eng::Ref<eng::GameObject>> curAllCoin;  // coins shown inside, in insertion order; hidden in the scene
    int curPutNum = 0;                                  // coins inserted so far
    eng::Ref<LevelBaseControl> curLevelControl;         // taken before the first frame
    eng::Ref<RotateObj> gaizi;                          // the lid, on the child "gaizi"

    // Inserts the selected coin; false. A coin when the machine is full is refused (kept).
    bool InteractiveLogic() override;

protected:
    void Start() override;
};

}  // namespace game
