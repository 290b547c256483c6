/*
 * Turns a key into display text: find the record, read the stored language, pick its column, fall
 * back to Chinese if that is empty, then convert line-break marks. Faults are logged once per
 * distinct message, and the lookup still returns a text.
 */
#include "game/data/LanguageManager.h"

#include "engine/base/Log.h"
#include "game/data/JsonTools.h"
#include "game/data/PlayerPrefsTool.h"

namespace game {

void LanguageManager::Awake() { curLanguageData = JsonTools::LoadTable<LanguageData>("LanguageData"); }

void LanguageManager::ReportOnce(const std::string& what) const {
    if (reported_.insert(what).second) eng::Log::Error("language table: %s", what.c_str());
}

std::shared_ptr<LanguageData> LanguageManager::GetLanguageDataByKey(const std::string& _key) const {
    for (const auto& d : curLanguageData)
        if (d->key == _key) return d;
    return nullptr;
}

std::string LanguageManager::GetLanguageByKey(const std::string& _key) const {
    auto record = GetLanguageDataByKey(_key);
    if (!record) {
        ReportOnce("no key \"" + _key + "\"");
        return MISSING_KEY_TEXT;
    }
    LanguageType type = curLanugageType();
    const std::string* column = record->TextOf(type);
    if (!column) return MISSING_LANGUAGE_TEXT;
    std::string text = *column;
    // Chinese is excluded because it is the fallback itself; an empty Chinese text is returned
    // empty and unlogged.
    if (text.empty() && type != LanguageType::CHINESE) {
        // A record without this language's text shows the simplified Chinese one.
        ReportOnce("key \"" + _key + "\" has no " + LanguageTypeName(type) + " text");
        text = record->Chinese;
    }
    return WithLineBreaks(text);
}

std::string LanguageManager::WithLineBreaks(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); i++) {
        // "a<nb" becomes a, line break, b. The bounds test lets a final "<" through as an ordinary
        // character.
        if (text[i] == '<' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            // Skips the "n", which the loop's own step would otherwise copy.
            i++;
        } else {
            out += text[i];
        }
    }
    return out;
}

void LanguageManager::SetCurLanguage(LanguageType languageType) {
    // Stored by name, so LanguageTypeName must yield names that ParseLanguageType reads back.
    PlayerPrefsTool::SetString(CUR_LANGUAGE_TYPE, LanguageTypeName(languageType));
}

LanguageType LanguageManager::curLanugageType() const {
    std::string stored = PlayerPrefsTool::GetString(CUR_LANGUAGE_TYPE, "CHINESE");
    LanguageType type = LanguageType::CHINESE;
    if (!ParseLanguageType(stored, type)) {
        ReportOnce("the stored language \"" + stored + "\" is no language name; using CHINESE");
        // Set again so the result does not depend on what the failed parse left in type.
        type = LanguageType::CHINESE;
    }
    return type;
}

}  // namespace game
