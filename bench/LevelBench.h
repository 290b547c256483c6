#pragma once
// What the level benchmarks share: a fresh data folder, the managers up and the menu gone as the
// selection leaves them, and a frame of play with the camera turning back and forth.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/asset/Resources.h"
#include "engine/base/Log.h"
#include "engine/frame/Engine.h"
#include "engine/harness/Harness.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/serialize/SceneManager.h"
#include "game/data/LevelDataManager.h"
#include "game/data/PlayerPrefsTool.h"
#include "game/level/CameraControl.h"
#include "game/level/LevelBaseControl.h"
#include "game/level/LevelManager.h"
#include "game/ui/UIManager.h"

namespace levelbench {

// Once per program: the resource roots and an empty data folder named after the benchmark.
inline void Setup(const std::string& dataName) {
    static const bool done = [&] {
        eng::Resources::SetRoots({ROOMLOCK_ASSET_DIR, ROOMLOCK_GEN_ASSET_DIR});
        auto dir = std::filesystem::temp_directory_path() / dataName;
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        eng::PlayerPrefs::SetDataDir(dir.string());
        return true;
    }();
    (void)done;
}

enum class Story { Opens, Seen };

// The start scene, then the menu gone and level `num`'s record current, as the selection leaves
// them; the scene itself is not loaded yet.
inline void Prepare(eng::Harness& h, int num, Story story = Story::Opens) {
    eng::SceneManager::LoadScene("start");
    h.Frame();
    eng::Log::SetEnabled(false);
    if (story == Story::Seen) game::PlayerPrefsTool::SetBool("HAVE_OPEN_STORY_BG", true);
    game::UIManager::Instance()->PopAll();
    h.Frame();
    game::UIManager::Instance()->ClearCurStack();
    game::LevelManager::Instance()->curLeveldata = game::LevelDataManager::Instance()->GetLevelDataByLevelNum(num);
}

// Level `num` loaded and settled, then one frame of play per iteration, the camera turning.
inline void PlayFrames(benchmark::State& state, int num, Story story = Story::Opens) {
    eng::Harness h({.screenWidth = 1280, .screenHeight = 720});
    Prepare(h, num, story);
    eng::SceneManager::LoadScene("level" + std::to_string(num));
    h.Frames(10);
    auto* level = game::LevelManager::Instance()->GetCurLevelControl();
    int n = 0;
    for (auto _ : state) {
        if (++n % 90 == 0 && level) level->GetCameraControl()->RotateCamera(n % 180 == 0 ? 1.0f : -1.0f);
        eng::Engine::Step(1.0f / 60.0f);
    }
}

}  // namespace levelbench
