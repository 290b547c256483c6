/*
 * Plays a queue of dialog records through a typewriter label, moved on by taps. StartType fills
 * curTypeData and types the first record; each later tap reaches OnClickText, which completes a
 * running reveal or else asks TypeCurStrKey for the next record. Records leave the queue as they
 * begin typing, and an empty queue hides the panel. A child not found in Awake only drops its part
 * of the display.
 */
#include "game/story/DialogPanel.h"

#include "engine/base/Log.h"
#include "engine/scene/Transform.h"
#include "engine/serialize/FieldIO.h"
#include "engine/ui/Image.h"
#include "game/core/AtlasManager.h"
#include "game/data/DialogData.h"
#include "game/data/LanguageManager.h"
#include "game/story/StoryText.h"
#include "game/story/TypeWriterEffect.h"
#include "game/ui/UIEventListener.h"

namespace game {

void DialogPanel::Awake() {
    eng::Transform* textTrans = transform->Find("Text");
    typeWrite = textTrans ? textTrans->gameObject->GetComponent<TypeWriterEffect>() : nullptr;
    UIEventListener::Get(gameObject, false)->onClick = [this](eng::GameObject* obj) { OnClickText(obj); };
    eng::Transform* bg = transform->Find("bg");
    dialogBg = bg ? bg->gameObject->GetComponent<eng::Image>() : nullptr;
    leftPos = transform->Find("leftPos");
    rightPos = transform->Find("rightPos");
    if (!typeWrite || !dialogBg || !leftPos || !rightPos)
        eng::Log::Error("DialogPanel on \"%s\": needs \"Text\" with a TypeWriterEffect, \"bg\" with an image, "
                        "\"leftPos\" and \"rightPos\"",
                        gameObject->name.c_str());
}

void DialogPanel::StartType(std::vector<std::shared_ptr<DialogData>> strKeys) {
    gameObject->SetActive(true);
    curTypeData = std::move(strKeys);
    TypeCurStrKey();
}

void DialogPanel::TypeCurStrKey() {
    // A record missing from the table arrives as null: skip it rather than type nothing.
    while (!curTypeData.empty() && !curTypeData.front()) curTypeData.erase(curTypeData.begin());
    if (curTypeData.empty()) {
        gameObject->SetActive(false);
        return;
    }
    std::shared_ptr<DialogData> d = curTypeData.front();
    // Taken off before typing begins, so LinesLeft leaves out the line on screen: of three records
    // it reports 2 while the first is typed.
    curTypeData.erase(curTypeData.begin());
    std::string line;
    if (auto* lang = LanguageManager::Instance()) line = lang->GetLanguageByKey(d->languageKey);
    if (typeWrite) typeWrite->StartType(StoryText::Indent(line));
    if (dialogBg) dialogBg->sprite = AtlasManager::Instance()->GetSpriteByName(d->atlasName, d->spriteName);
    // Only the text label moves between the two marks; the background just changes its sprite.
    eng::Transform* mark = d->isBgRight ? rightPos : leftPos;
    if (typeWrite && mark) typeWrite->transform->SetPosition(mark->position());
}

void DialogPanel::OnClickText(eng::GameObject*) {
    // With records A and B, the first tap completes A, the second starts B, the third completes B
    // and the fourth hides the panel.
    if (typeWrite && typeWrite->IsTyping()) {
        typeWrite->EndType();
        return;
    }
    if (curTypeData.empty()) gameObject->SetActive(false);
    else TypeCurStrKey();
}

ENG_REGISTER_COMPONENT(DialogPanel, ENG_NO_BASE);

}  // namespace game
