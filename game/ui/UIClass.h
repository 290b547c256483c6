#pragma once
// UIClass: one entry of the panel stack.
#include "engine/base/Object.h"
#include "game/ui/UIBase.h"
#include "game/ui/UIType.h"

namespace game {

class UIClass {
public:
    UIClass() = default;
    UIClass(UIType type, eng::Ref<UIBase> uiBase) : type(type), uiBase(uiBase) {}

    UIType type = UIType::UI_Null;
    eng::Ref<UIBase> uiBase;  // reads as null once the panel's object is gone

    // The panel component as its own class, or null (gone, or another class).
    template <class T>
    T* As() const {
        return dynamic_cast<T*>(uiBase.Get());
    }
};

}  // namespace game
