#include "game/data/LevelData.h"

#include <cmath>
#include <set>

#include "engine/base/Log.h"
#include "game/core/TimeTools.h"
#include "game/data/LevelDataConst.h"
#include "game/data/LevelDataManager.h"
#include "game/data/PlayerPrefsTool.h"

namespace game {

namespace {
std::string Key(const char* prefix, int id) { return prefix + std::to_string(id); }

// The record with the given number, or null; a missing manager reads as no neighbour.
const LevelData* LevelByNum(int levelNum) {
    auto* manager = LevelDataManager::Instance();
    if (!manager) {
        static bool told = false;
        if (!told) eng::Log::Error("LevelData: the level table manager is not registered");
        told = true;
        return nullptr;
    }
    // The raw pointer stays valid after the temporary shared_ptr dies because the manager's list
    // still owns the record.
    return manager->GetLevelDataByLevelNum(levelNum).get();
}
}  // namespace

bool LevelData::IsHavePass() const { return PlayerPrefsTool::GetBool(Key(LevelDataConst::IS_LEVEL_PASS, id), false); }

void LevelData::SetIsHavePass(bool value) const { PlayerPrefsTool::SetBool(Key(LevelDataConst::IS_LEVEL_PASS, id), value); }

bool LevelData::IsCanPlay() const {
    const LevelData* before = LevelByNum(levelNum - 1);
    return !before || before->IsHavePass();
}

bool LevelData::IsCanVideoUnlock() const {
    // With level 3 passed and 4 to 6 not, level 4 is already playable, level 5 qualifies because 3
    // is passed, and level 6 does not because 4 is not passed.
    if (IsHavePass() || IsCanPlay()) return false;
    const LevelData* twoBefore = LevelByNum(levelNum - 2);
    return !twoBefore || twoBefore->IsHavePass();
}

void LevelData::SetLastLevelPass() const {
    if (auto* manager = LevelDataManager::Instance())
        if (auto before = manager->GetLevelDataByLevelNum(levelNum - 1)) before->SetIsHavePass(true);
}

int LevelData::GetCurMostMemorial() const {
    return PlayerPrefsTool::GetInt(Key(LevelDataConst::LEVEL_MOST_MEMORIAL_NUM, id), 0);
}

void LevelData::SetCurMostMemorial(int memorialNum) const {
    if (GetCurMostMemorial() < memorialNum)
        PlayerPrefsTool::SetInt(Key(LevelDataConst::LEVEL_MOST_MEMORIAL_NUM, id), memorialNum);
}

namespace {
// The longest time the record's text can show: 59 minutes, 59 seconds and 59 sixtieths.
constexpr float kLongestRecord = 59 * 60 + 59 + 59.5f / 60.0f;

// A stored fastest time as the game can use it: no record (0) for what no run can take (a
// negative or broken number), the longest time shown for more. Only a hand-edited store holds
// either; each key is said once.
float StoredFastest(const std::string& key) {
    float t = PlayerPrefsTool::GetFloat(key, 0);
    if (std::isfinite(t) && t >= 0 && t <= kLongestRecord) return t;
    static std::set<std::string> told;
    bool broken = !std::isfinite(t) || t < 0;
    if (told.insert(key).second)
        eng::Log::Error("level data: '%s' holds an impossible time (%g); read as %s", key.c_str(), static_cast<double>(t),
                        broken ? "no record" : "59:59:59");
    return broken ? 0 : kLongestRecord;
}
}  // namespace

std::string LevelData::GetMostSpeed() const {
    float t = StoredFastest(Key(LevelDataConst::LEVEL_MOST_SPEED, id));
    return t == 0 ? "--:--:--" : TimeTools::GetMillionSecondStr(t);
}

void LevelData::UpdateMostSpeed(float time) const {
    std::string key = Key(LevelDataConst::LEVEL_MOST_SPEED, id);
    float s = StoredFastest(key);
    if (time <= s || s == 0) PlayerPrefsTool::SetFloat(key, time);
}

}  // namespace game
