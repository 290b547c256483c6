#pragma once
// ScenesManager: every change of scene goes through here. It opens the loading panel, which
// loads the scene in the background and switches after a minimum display time.
#include <string>

#include "game/core/Singleton.h"

namespace game {

class ScenesManager : public Singleton<ScenesManager> {
public:
    static constexpr const char* START_SCENE = "start";  // the menu scene

    std::string curScene = START_SCENE;  // current, or being loaded; never reset

    // Asking for the current scene (exact text) does nothing. While a loading panel is already
    // open for another scene the request is refused with a warning: two loads at once would
    // race for the same activation.
    void LoadScene(const std::string& sceneName);
    // The two steps taken just before a switch: forget the panel stack, clear all audio.
    void ClearData();
};

}  // namespace game
