/*
 * Resolves a language key through the language manager, asked for afresh on each call.
 */
#include "game/story/UiParts.h"

#include "game/data/LanguageManager.h"

namespace game {

std::string UiParts::Lang(const std::string& key) {
    auto* lang = LanguageManager::Instance();
    return lang ? lang->GetLanguageByKey(key) : key;
}

}  // namespace game
