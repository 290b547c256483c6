/*
 * Reads a recipe's prop ids from its text and tests offered ids against them; the text is parsed
 * again on every call, and one that cannot be read is logged and matches nothing.
 */
#include "game/data/CompositeData.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "game/data/IdListText.h"

namespace game {

bool CompositeData::MaterialIds(std::vector<int>& out, std::string* why) const {
    return IdListText::Parse(materialPropDatas, out, why);
}

bool CompositeData::IsCanComposite(const std::vector<int>& materialPropList) const {
    std::vector<int> ids;
    std::string why;
    if (!MaterialIds(ids, &why)) {
        eng::Log::Error("combination table: recipe \"%s\": %s", materialPropDatas.c_str(), why.c_str());
        return false;
    }
    // The loop looks only for recipe ids, so without this test surplus offered ids would go
    // unnoticed.
    if (ids.size() != materialPropList.size()) return false;
    for (int id : ids)
        if (std::find(materialPropList.begin(), materialPropList.end(), id) == materialPropList.end()) return false;
    return true;
}

}  // namespace game
