/*
 * Loads the combination recipes and finds the prop that a set of offered props yields. Awake has
 * to run first: it checks each recipe's id text and then stores the list, which CompositeGameProp
 * only reads. A lookup reduces the props to ids, asks the recipes in table order and resolves the
 * result through the prop table manager.
 */
#include "game/data/CompositeDataManager.h"

#include "engine/base/Log.h"
#include "game/core/FatalContentError.h"
#include "game/data/GamePropDatamanager.h"
#include "game/data/JsonTools.h"

namespace game {

void CompositeDataManager::Awake() {
    auto list = JsonTools::LoadTable<CompositeData>("CompositeData");
    // A recipe with a piece that is no number could never match: a fault of the table.
    for (size_t i = 0; i < list.size(); i++) {
        std::vector<int> ids;
        std::string why;
        if (!list[i]->MaterialIds(ids, &why)) {
            FatalContentError::Report(JsonTools::TableSource("CompositeData") + ": record " + std::to_string(i + 1) +
                                      ": field \"materialPropDatas\": " + why);
            // One bad record empties the whole table, so no combination works from a partly valid
            // one.
            list.clear();
            break;
        }
    }
    allCompositeDataList = std::move(list);
}

std::shared_ptr<GamePropData> CompositeDataManager::CompositeGameProp(
    const std::vector<std::shared_ptr<GamePropData>>& materialGameProps) const {
    std::vector<int> offered;
    offered.reserve(materialGameProps.size());
    for (const auto& p : materialGameProps) {
        if (!p) {
            eng::Log::Error("CompositeGameProp: an offered prop is null");
            return nullptr;
        }
        offered.push_back(p->id);
    }
    for (const auto& recipe : allCompositeDataList) {
        // The first matching recipe wins, so table order decides between recipes with the same
        // materials.
        if (!recipe->IsCanComposite(offered)) continue;
        auto* props = GamePropDatamanager::Instance();
        if (!props) {
            eng::Log::Error("CompositeGameProp: the prop table manager is not registered");
            return nullptr;
        }
        return props->GetDataById(recipe->compositeData);
    }
    // No recipe matches: an ordinary outcome, so unlike the null returns above it is not logged.
    return nullptr;
}

}  // namespace game
