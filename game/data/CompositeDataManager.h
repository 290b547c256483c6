#pragma once
// CompositeDataManager: the combination table, loaded when the manager is created, in file
// order; the first recipe that the offered props make wins.
#include <memory>
#include <vector>

#include "game/core/Singleton.h"
#include "game/data/CompositeData.h"
#include "game/data/GamePropData.h"

namespace game {

class CompositeDataManager : public Singleton<CompositeDataManager> {
public:
    std::vector<std::shared_ptr<CompositeData>> allCompositeDataList;

    // The prop the offered props combine into, or null when no recipe matches (or the winning
    // recipe names a prop that is not in the prop table).
    std::shared_ptr<GamePropData> CompositeGameProp(const std::vector<std::shared_ptr<GamePropData>>& materialGameProps) const;

protected:
    void Awake() override;
};

}  // namespace game
