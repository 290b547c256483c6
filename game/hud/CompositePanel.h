#pragma once
// CompositePanel: offers two inventory props for combining. The combine button looks the pair
// up in the combination table: a product replaces both props (and is inspected as if found),
// no recipe types "nothing happened". A tap beside the content closes the panel.
#include <memory>
#include <vector>

#include "game/ui/UIBase.h"

namespace eng {
class Text;
}

namespace game {

struct GamePropData;
class CompositeUi;
class LevelBaseControl;

class CompositePanel : public UIBase {
public:
    // Right after opening, before the first frame; the selected prop first.
    void SetData(const std::vector<std::shared_ptr<GamePropData>>& materialPropDatas);
    void OnClickComposite(eng::GameObject* obj);

    const std::vector<CompositeUi*>& CompositeUis() const { return compositeUis; }

protected:
    void Awake() override;
    void Start() override;

private:
    std::vector<CompositeUi*> compositeUis;  // under "Container/materialRoot", hierarchy order
    std::vector<std::shared_ptr<GamePropData>> materialPropDatas;
    eng::GameObject* compositeBtn = nullptr;  // "Container/compositeBtn"
    eng::Text* compositeText = nullptr;       // "Container/compositeBtn/Text"
    eng::Ref<LevelBaseControl> curLevelControl;
    eng::Text* titleText = nullptr;           // "Container/title"
};

}  // namespace game
