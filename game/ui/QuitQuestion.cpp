/*
 * Builds the quit question out of plain objects: a full-canvas shade, a card on it, the question
 * text and two buttons. gRoot ties the calls together: Open fills it, IsOpen reads it and Close
 * empties it, so at most one question is up at a time. Both answers go through Close, and Yes then
 * asks the SDK to exit.
 */
#include "game/ui/QuitQuestion.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/AtlasManager.h"
#include "game/native/SDK.h"
#include "game/ui/UIEventListener.h"
#include "game/ui/UiParts.h"

namespace game {

namespace {

eng::Ref<eng::GameObject> gRoot;

const eng::Color kInk{0.95f, 0.92f, 0.86f, 1};
const eng::Color kButtonInk{0.12f, 0.1f, 0.08f, 1};

// With both anchors on one point the rect does not stretch with its parent, so size is its real
// size and position is the offset of its centre from that point.
eng::RectTransform* Place(eng::GameObject* obj, eng::Vec2 anchor, eng::Vec2 position, eng::Vec2 size) {
    eng::RectTransform* rt = eng::RectTransform::Of(obj);
    rt->anchorMin = rt->anchorMax = anchor;
    rt->pivot = {0.5f, 0.5f};
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return rt;
}

eng::Image* Picture(eng::Transform* parent, const char* name, const char* sprite, bool sliced) {
    eng::GameObject* obj = eng::GameObject::Create(name, parent);
    auto* image = obj->AddComponent<eng::Image>();
    AtlasManager* atlases = AtlasManager::Instance();
    if (auto s = atlases ? atlases->GetSpriteByName("UICommon", sprite) : nullptr) {
        image->sprite = s;
        if (sliced) image->type = eng::ImageType::Sliced;
    } else {
        // Without the sprite the image becomes a plain dark box, so the question stays usable.
        image->color = {0.2f, 0.18f, 0.16f, 1};
    }
    return image;
}

eng::Text* Words(eng::Transform* parent, const std::string& text, int size, eng::Color color) {
    eng::GameObject* obj = eng::GameObject::Create("Text", parent);
    auto* label = obj->AddComponent<eng::Text>();
    label->text = text;
    label->fontSize = size;
    label->color = color;
    label->alignment = eng::TextAnchor::MiddleCenter;
    // The label covers most of its button, so it must let taps through to the image beneath.
    label->raycastTarget = false;
    // Text that is too long, in some languages for example, shrinks to fit; size is the upper
    // limit.
    label->resizeTextForBestFit = true;
    label->resizeTextMaxSize = size;
    auto* rt = eng::RectTransform::Of(obj);
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    // Margins inside the parent: a 300 by 100 button leaves 252 by 76 for its words.
    rt->SetOffsetMin({24, 12});
    rt->SetOffsetMax({-24, -12});
    return label;
}

void Button(eng::Transform* parent, const char* name, const char* sprite, const char* key, float x, eng::Color ink,
            void (*answer)()) {
    eng::Image* b = Picture(parent, name, sprite, true);
    // Anchored to the middle of the card's bottom edge. Centres at -180 and 180 with width 300
    // span -330 to -30 and 30 to 330, leaving a gap of 60 between the buttons.
    Place(b->gameObject, {0.5f, 0}, {x, 110}, {300, 100});
    Words(b->transform, UiParts::Lang(key), 40, ink);
    UIEventListener::Get(b->gameObject, true)->onClick = [answer](eng::GameObject*) { answer(); };
}

}  // namespace

void QuitQuestion::Open(eng::Transform* canvas) {
    // A second Open while the question is up does nothing, and so does one without a canvas.
    if (gRoot || !canvas) return;
    eng::GameObject* root = eng::GameObject::Create("QuitQuestion", canvas);
    eng::RectTransform* rt = eng::RectTransform::Of(root);
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->SetOffsetMin({0, 0});
    rt->SetOffsetMax({0, 0});
    // The shade takes the taps meant for the menu behind it; a tap on it is a No.
    auto* shade = root->AddComponent<eng::Image>();
    shade->color = {0, 0, 0, 0.62f};
    UIEventListener::Get(root, false)->onClick = [](eng::GameObject*) { Close(); };

    eng::Image* card = Picture(root->transform(), "frame", "panelLarge", true);
    Place(card->gameObject, {0.5f, 0.5f}, {0, 0}, {900, 460});
    UIEventListener::Get(card->gameObject, false);  // taps on the card are not a No
    eng::GameObject* question = eng::GameObject::Create("question", card->transform);
    Place(question, {0.5f, 1}, {0, -150}, {800, 180});
    Words(question->transform(), UiParts::Lang("quit_question"), 52, kInk);
    Button(card->transform, "yesBtn", "btnPrimary", "yes", -180, kButtonInk, &QuitQuestion::AnswerYes);
    Button(card->transform, "noBtn", "btnSecondary", "no", 180, kInk, &QuitQuestion::AnswerNo);
    gRoot = root;
}

void QuitQuestion::Close() {
    if (eng::GameObject* root = gRoot.Get()) eng::Destroy(root);
    // Emptied here so that IsOpen is false at once, whenever the engine carries out the
    // destruction.
    gRoot.Reset();
}

bool QuitQuestion::IsOpen() { return static_cast<bool>(gRoot); }

void QuitQuestion::AnswerYes() {
    Close();
    SDK::exitGame();
}

}  // namespace game
