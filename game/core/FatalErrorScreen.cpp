/*
 * Builds a full-screen canvas with a dark background and three labels, then polls input each frame
 * until the player asks to quit. Show makes the objects in code through Label and Fill, and adds
 * the component that does the polling last. The messages are read once, so faults reported after
 * Show do not appear.
 */
#include "game/core/FatalErrorScreen.h"

#include <cstdio>

#include "engine/input/Input.h"
#include "engine/frame/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/FatalContentError.h"

namespace game {

namespace {
// With the anchors on the parent's corners, the offsets act as margins: offsetMin is left and
// bottom, offsetMax is right and top, written as negatives. At the 1920x1080 reference, the hint's
// 80 below and 900 above leave it a strip 100 high.
eng::RectTransform* Fill(eng::GameObject* obj, eng::Vec2 offsetMin = {0, 0}, eng::Vec2 offsetMax = {0, 0}) {
    eng::RectTransform* rt = eng::RectTransform::Of(obj);
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->SetOffsetMin(offsetMin);
    rt->SetOffsetMax(offsetMax);
    return rt;
}
eng::Text* Label(eng::Transform* parent, const char* name, const std::string& text, int size, eng::TextAnchor align) {
    eng::GameObject* obj = eng::GameObject::Create(name, parent);
    auto* label = obj->AddComponent<eng::Text>();
    label->text = text;
    label->fontSize = size;
    label->color = {0.95f, 0.93f, 0.88f, 1};
    label->alignment = align;
    label->raycastTarget = false;
    // Lets a long fault list shrink from `size` down to 14 to fit its box.
    label->resizeTextForBestFit = true;
    label->resizeTextMinSize = 14;
    label->resizeTextMaxSize = size;
    return label;
}
}  // namespace

void FatalErrorScreen::Show() {
    std::string message = FatalContentError::Message();
    std::fprintf(stderr, "roomlock: the game's content could not be loaded:\n%s\n", message.c_str());
    eng::GameObject* root = eng::GameObject::Create("(fatal) Error screen");
    // Keeps the screen through a scene change.
    eng::DontDestroyOnLoad(root);
    eng::RectTransform::Of(root);
    // The largest signed 16-bit value, to sort above the other canvases.
    root->AddComponent<eng::Canvas>()->sortingOrder = 32767;
    auto* scaler = root->AddComponent<eng::CanvasScaler>();
    scaler->referenceResolution = {1920, 1080};
    scaler->matchWidthOrHeight = 0.5f;
    eng::GameObject* back = eng::GameObject::Create("Back", root->transform());
    back->AddComponent<eng::Image>()->color = {0.09f, 0.08f, 0.08f, 1};
    Fill(back);
    Fill(Label(back->transform(), "Title", "Roomlock cannot start: its content is damaged or missing", 48,
               eng::TextAnchor::UpperLeft)->gameObject, {120, 80}, {-120, -100});
    Fill(Label(back->transform(), "Faults", message, 30, eng::TextAnchor::UpperLeft)->gameObject, {120, 200}, {-120, -220});
    Fill(Label(back->transform(), "Hint", "Reinstall the game, or run ./play again to rebuild it. Press any key or click to quit.",
               28, eng::TextAnchor::LowerLeft)->gameObject, {120, 80}, {-120, -900});
    root->AddComponent<FatalErrorScreen>();
}

void FatalErrorScreen::Update() {
    bool key = eng::Input::GetKeyDown(eng::Key::Escape) || eng::Input::GetKeyDown(eng::Key::Enter) ||
               eng::Input::GetKeyDown(eng::Key::Space);
    // Counts when the first touch is lifted, not when it lands.
    bool tap = eng::Input::touchCount() > 0 && eng::Input::GetTouch(0).phase == eng::TouchPhase::Ended;
    if (key || tap) eng::Engine::quitRequested = true;
}

}  // namespace game
