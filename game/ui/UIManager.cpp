/*
 * Keeps the open panels in a vector: creating pushes at the back, popping takes from there. A
 * request passes the duplicate check, loads the template, instantiates it under the canvas and
 * gets an entry only once a UIBase is found on the copy. Entries refer to their panel weakly, so a
 * panel destroyed elsewhere leaves its entry behind, and its kind stays refused until that entry
 * is popped or the stack cleared. The fade mask and the UI mask live outside the stack.
 */
#include "game/ui/UIManager.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/serialize/FieldIO.h"
#include "engine/serialize/Prefab.h"
#include "engine/tween/ValueTween.h"
#include "engine/ui/Image.h"
#include "game/core/Util.h"
#include "game/ui/PanelShortcuts.h"
#include "game/ui/PointerCursor.h"

namespace game {

// Searched by name on each call and not cached, so no pointer to an earlier scene's canvas is kept
// here.
eng::Transform* UIManager::canvas() {
    if (eng::GameObject* found = eng::GameObject::Find("Canvas")) return found->transform();
    eng::GameObject* made = eng::Instantiate(Util::GetGameObjectByPath("UI/Canvas"));
    if (!made) return nullptr;
    // The copy is found by name from then on.
    made->name = "Canvas";
    return made->transform();
}

std::shared_ptr<UIClass> UIManager::CreateUI(UIType _type) {
    if (_type == UIType::UI_Null) {
        eng::Log::Error("UIManager: UI_Null is not a panel");
        return nullptr;
    }
    if (Check(_type)) return nullptr;
    auto prefab = Util::GetGameObjectByPath(std::string("UIPanel/") + UITypeName(_type));
    if (!prefab) return nullptr;
    eng::Transform* parent = canvas();
    eng::GameObject* obj = eng::Instantiate(prefab, parent);
    if (!obj) return nullptr;
    auto* panel = obj->GetComponent<UIBase>();
    if (!panel) {
        // A panel that cannot be driven is worse than none: take it away again.
        eng::Log::Error("UIManager: template UIPanel/%s carries no panel component", UITypeName(_type));
        eng::Destroy(obj);
        return nullptr;
    }
    // The panel's own creation steps may already have opened another panel of this kind.
    if (Check(_type)) return nullptr;
    // The push comes after Instantiate, so a panel of another kind opened during this one's
    // creation already has its entry and ends up below this one.
    auto entry = std::make_shared<UIClass>(_type, eng::Ref<UIBase>(panel));
    m_stack.push_back(entry);
    return entry;
}

bool UIManager::Check(UIType type) const {
    return std::any_of(m_stack.begin(), m_stack.end(), [type](const auto& e) { return e->type == type; });
}

std::shared_ptr<UIClass> UIManager::PeekUi() const { return m_stack.empty() ? nullptr : m_stack.back(); }

std::shared_ptr<UIClass> UIManager::GetUiByType(UIType uiType) const {
    for (auto it = m_stack.rbegin(); it != m_stack.rend(); ++it)
        if ((*it)->type == uiType) return *it;
    return nullptr;
}

void UIManager::PopUi() {
    if (m_stack.empty()) return;
    auto entry = m_stack.back();
    // The entry leaves the stack before its panel is destroyed; the local shared pointer keeps it
    // alive for the read below. A panel that is already gone reads as null, and only the entry is
    // removed.
    m_stack.pop_back();
    if (UIBase* panel = entry->uiBase.Get()) eng::Destroy(panel->gameObject);
}

void UIManager::PopAll() {
    while (!m_stack.empty()) PopUi();
}

void UIManager::ClearCurStack() { m_stack.clear(); }

void UIManager::AddFadeMask(eng::Transform* parent, std::function<void()> CallBack, eng::Color color,
                            float duration) {
    if (!parent) parent = transform;
    eng::GameObject* mask = eng::Instantiate(Util::GetGameObjectByPath("Prefabs/mask"), parent);
    auto* image = mask ? mask->GetComponent<eng::Image>() : nullptr;
    if (!image) {
        // Nothing to fade: still finish the caller's step so it is not left waiting.
        eng::Log::Error("UIManager: Prefabs/mask %s", mask ? "has no image" : "is missing");
        if (mask) eng::Destroy(mask);
        if (CallBack) CallBack();
        return;
    }
    mask->transform()->SetLocalPosition(eng::Vec3(0));
    mask->transform()->SetLocalRotation(eng::Quat(1, 0, 0, 0));
    image->color = eng::Color(color.r, color.g, color.b, 0);
    // The mask can vanish before the fade ends, so the completion step looks it up through a Ref
    // instead of a raw pointer.
    eng::Ref<eng::GameObject> maskRef(mask);
    eng::tween::To<float>(
        image, [image] { return image->color.a; }, [image](float a) { image->color.a = a; }, 1.0f, duration)
        ->OnComplete([maskRef, CallBack] {
            // Destroyed immediately rather than at the end of the frame, so the mask is gone by
            // the time CallBack runs.
            if (eng::GameObject* m = maskRef.Get()) eng::DestroyImmediate(m);
            if (CallBack) CallBack();
        });
}

void UIManager::Awake() { PointerCursor::Install(); }

void UIManager::Update() { PanelShortcuts::Step(*this); }

eng::GameObject* UIManager::CreateUiMask() {
    return eng::Instantiate(Util::GetGameObjectByPath("UI/Mask"), canvas());
}

ENG_REGISTER_COMPONENT(UIManager, ENG_NO_BASE);

}  // namespace game
