/*
 * Backs the header's lookups with the parts that need the log, the label class and the language
 * manager, so the header gets by with a forward declaration of Text.
 */
#include "game/ui/UiParts.h"

#include "engine/base/Log.h"
#include "engine/ui/Text.h"
#include "game/data/LanguageManager.h"

namespace game {

// A null owner is allowed and is printed as "?".
void UiParts::LogMissing(const eng::GameObject* owner, const std::string& path, const char* what) {
    eng::Log::Error("UI template \"%s\": no %s at \"%s\"", owner ? owner->name.c_str() : "?", what, path.c_str());
}

void UiParts::SetText(eng::Text* label, const std::string& text) {
    if (label) label->text = text;
}

std::string UiParts::Lang(const std::string& key) {
    if (auto* lm = LanguageManager::Instance()) return lm->GetLanguageByKey(key);
    // A bare world (tools, tests) shows the key itself rather than nothing.
    eng::Log::Error("UI: no language manager for the key \"%s\"", key.c_str());
    return key;
}

}  // namespace game
