#pragma once
// ScriptObjectManager: stored data objects by name ("ScriptObjects/" + name), each loaded at
// most once per run; a missing one stays cached as null.
#include <map>
#include <memory>
#include <string>

#include "engine/asset/Resources.h"

namespace game {

class ScriptObjectManager {
public:
    static ScriptObjectManager* Instance();

    // The object as a resource of kind T (a text asset unless asked otherwise), or null.
    template <class T = eng::TextAsset>
    std::shared_ptr<T> GetScriptObjectByName(const std::string& _name) {
        auto it = scriptObjectDic.find(_name);
        if (it == scriptObjectDic.end())
            it = scriptObjectDic.emplace(_name, eng::Resources::TryLoad<T>("ScriptObjects/" + _name)).first;
        return std::dynamic_pointer_cast<T>(it->second);
    }

private:
    ScriptObjectManager() = default;
    static inline ScriptObjectManager* _instance = nullptr;
    std::map<std::string, std::shared_ptr<eng::Resource>> scriptObjectDic;
};

}  // namespace game
