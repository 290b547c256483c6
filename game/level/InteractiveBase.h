#pragma once
// InteractiveBase: everything a player can tap in a level. A tap is offered first to the
// enclosing interactive (parentInteractive), then — when isNeedCallToLevel — to the level
// controller by the object's scene name, and only then to the object's own InteractiveLogic.
#include <optional>
#include <string>

#include "engine/scene/Component.h"

namespace game {

class InteractiveBase : public eng::Component {
public:
    eng::Ref<InteractiveBase> parentInteractive;  // the enclosing interactive, set in the scene or by SetAllSonObj
    bool isNeedCallToLevel = false;               // offer every tap to the level first

    // A tap on this object; true when a parent, the level or this object took it.
    bool DoInteractive();
    // The object's own reaction; true = took the tap (children must not react).
    virtual bool InteractiveLogic();
    // A prop the player can take from the scene (the level's cues point at those).
    virtual bool IsTakeable() const { return false; }
    // Passes str (or the object's name when absent) to the level's DoInteractObjLogic; true = go on.
    bool CallToLevel(const std::optional<std::string>& str = std::nullopt);
    // Keeps a nearer parent: refused when the current parent's own parent is the given one.
    void SetParent(InteractiveBase* parentInteractive);
    // SetParent(this) on every active InteractiveBase below this object.
    void SetAllSonObj();
};

}  // namespace game
