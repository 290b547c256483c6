/*
 * Maps a language to its column by returning a pointer into the record, valid only while the
 * record lives; null lets LanguageManager show its placeholder instead.
 */
#include "game/data/LanguageData.h"

namespace game {

const std::string* LanguageData::TextOf(LanguageType type) const {
    switch (type) {
        case LanguageType::CHINESE: return &Chinese;
        case LanguageType::ENGLISH: return &English;
        case LanguageType::TRADITIONCN: return &TraiditionCn;
        case LanguageType::JAPAN: return &Japan;
        case LanguageType::FRENCH: return &French;
        case LanguageType::PORTUGUESE: return &Portuguese;
    }
    return nullptr;
}

}  // namespace game
