#pragma once
// UIManager: the panel stack. Panels are templates "UIPanel/<kind>" instantiated under the
// scene's canvas; the newest is on top and drawn over the others. At most one panel of a kind
// is on the stack. Main thread only.
#include <functional>
#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "game/core/Singleton.h"
#include "game/ui/UIClass.h"
#include "game/ui/UIType.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

namespace game {

class UIManager : public Singleton<UIManager> {
public:
    // The transform of the scene object "Canvas"; made from "UI/Canvas" when the scene has
    // none (renamed without "(Clone)" so the next lookup finds it). Null only when the template
    // is missing too, which is logged.
    eng::Transform* canvas();

    // The new entry, or null when that kind is already on the stack (nothing is created then),
    // when the kind is UI_Null or when its template is missing or carries no panel component.
    std::shared_ptr<UIClass> CreateUI(UIType _type);
    // Convenience: CreateUI and the panel as its own class (null in the same cases).
    template <class T>
    T* CreateUIAs(UIType _type) {
        auto entry = CreateUI(_type);
        return entry ? entry->As<T>() : nullptr;
    }

    bool Check(UIType type) const;
    std::shared_ptr<UIClass> PeekUi() const;
    // Searching from the top down.
    std::shared_ptr<UIClass> GetUiByType(UIType uiType) const;
    // Removes the top entry and destroys its panel's object (at the end of the frame).
    void PopUi();
    void PopAll();
    // Forgets every entry without destroying anything: the panels go with the old scene.
    void ClearCurStack();

    // A colour mask ("Prefabs/mask") under parent (this manager's object when null) whose
    // alpha fades from 0 to 1 over duration seconds; then the mask is destroyed and CallBack
    // runs. The alpha of color is not used.
    void AddFadeMask(eng::Transform* parent, std::function<void()> CallBack, eng::Color color, float duration);
    // "UI/Mask" under the canvas, not on the stack; the caller owns (and destroys) it.
    eng::GameObject* CreateUiMask();

    // How many panels are on the stack.
    size_t StackCount() const { return m_stack.size(); }

protected:
    void Awake() override;   // the pointer's hand (PointerCursor)
    void Update() override;  // desktop shortcuts (PanelShortcuts)

private:
    std::vector<std::shared_ptr<UIClass>> m_stack;  // back() is the top
};

}  // namespace game
