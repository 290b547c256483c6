#pragma once
// LevelDataManager: the level table, loaded when the manager is created and sorted by level
// number. Records are shared: the level selection, the level manager and the result panel
// hold the same ones.
#include <memory>
#include <vector>

#include "game/core/Singleton.h"
#include "game/data/LevelData.h"

namespace game {

class LevelDataManager : public Singleton<LevelDataManager> {
public:
    std::vector<std::shared_ptr<LevelData>> allLevelDataList;  // by levelNum ascending

    // The first record with that number, or null.
    std::shared_ptr<LevelData> GetLevelDataByLevelNum(int levelNum) const;

protected:
    void Awake() override;
};

}  // namespace game
