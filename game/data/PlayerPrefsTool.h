#pragma once
// PlayerPrefsTool: typed access to the preference store. Booleans are stored as the integers
// 1 and 0; on reading only 1 counts as true. An absent key answers the caller's default.
#include <string>

namespace game {

class PlayerPrefsTool {
public:
    static std::string GetString(const std::string& key, const std::string& defaultValue);
    static void SetString(const std::string& key, const std::string& value);
    static int GetInt(const std::string& key, int defaultValue);
    static void SetInt(const std::string& key, int value);
    static float GetFloat(const std::string& key, float defaultValue);
    static void SetFloat(const std::string& key, float value);
    static bool GetBool(const std::string& key, bool defaultValue);
    static void SetBool(const std::string& key, bool value);
};

}  // namespace game
