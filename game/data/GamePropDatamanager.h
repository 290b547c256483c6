#pragma once
// GamePropDatamanager: the prop table, loaded when the manager is created, in file order.
#include <memory>
#include <set>
#include <vector>

#include "game/core/Singleton.h"
#include "game/data/GamePropData.h"

namespace game {

class GamePropDatamanager : public Singleton<GamePropDatamanager> {
public:
    static constexpr int IN_GAME_PROP_TYPE = 1;
    static constexpr int COLLCT_PROP_TYPE = 2;

    std::vector<std::shared_ptr<GamePropData>> allPropDataList;

    // The first prop with that id, or null (a missing id is logged once: the scenes and
    // scripts expect every prop they name to be in the table).
    std::shared_ptr<GamePropData> GetDataById(int propId) const;

protected:
    void Awake() override;

private:
    mutable std::set<int> reportedMisses_;
};

}  // namespace game
