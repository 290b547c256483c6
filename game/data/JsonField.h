#pragma once
// JsonField: one field of a table record, by its JSON key (the field's name in code). A record
// lists its fields once, next to its members:
//
//   static auto JsonFields() { return std::make_tuple(GAME_JSON_FIELD(LevelData, id), ...); }
//
// Field kinds: int, float, bool, std::string.
namespace game {

template <class R, class M>
struct JsonField {
    const char* name;
    M R::*member;
};

}  // namespace game

#define GAME_JSON_FIELD(R, m) ::game::JsonField<R, decltype(R::m)>{#m, &R::m}
