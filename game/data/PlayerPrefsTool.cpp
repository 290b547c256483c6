/*
 * Passes typed reads and writes on to the engine's preference store, adding only the mapping
 * between booleans and integers.
 */
#include "game/data/PlayerPrefsTool.h"

#include "engine/prefs/PlayerPrefs.h"

namespace game {

std::string PlayerPrefsTool::GetString(const std::string& key, const std::string& defaultValue) {
    return eng::PlayerPrefs::GetString(key, defaultValue);
}
void PlayerPrefsTool::SetString(const std::string& key, const std::string& value) {
    eng::PlayerPrefs::SetString(key, value);
}
int PlayerPrefsTool::GetInt(const std::string& key, int defaultValue) { return eng::PlayerPrefs::GetInt(key, defaultValue); }
void PlayerPrefsTool::SetInt(const std::string& key, int value) { eng::PlayerPrefs::SetInt(key, value); }
float PlayerPrefsTool::GetFloat(const std::string& key, float defaultValue) {
    return eng::PlayerPrefs::GetFloat(key, defaultValue);
}
void PlayerPrefsTool::SetFloat(const std::string& key, float value) { eng::PlayerPrefs::SetFloat(key, value); }
bool PlayerPrefsTool::GetBool(const std::string& key, bool defaultValue) {
    // The default takes the same route as a stored value: an absent key with default true reads as
    // 1 and gives true, while a stored 2 gives false.
    return eng::PlayerPrefs::GetInt(key, defaultValue ? 1 : 0) == 1;
}
// Uses the same integer storage as SetInt, so GetInt on this key answers 1 or 0.
void PlayerPrefsTool::SetBool(const std::string& key, bool value) { eng::PlayerPrefs::SetInt(key, value ? 1 : 0); }

}  // namespace game
