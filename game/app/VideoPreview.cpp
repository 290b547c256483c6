/*
 * Plays one story video over the main menu, then asks the engine to quit. Configure turns the
 * command line into a record id; Install stores it and hooks Step into the frame loop. Step waits
 * for the main menu, then opens the panel once with a callback that marks the preview closed. All
 * of them share one state record, which Install and Uninstall reset.
 */
#include "game/app/VideoPreview.h"

#include <cstdio>

#include "engine/frame/Engine.h"
#include "game/data/JsonTools.h"
#include "game/data/VideoData.h"
#include "game/story/VideoPanel.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

constexpr const char* HOOK = "VideoPreview";

struct State {
    int id = 0;  // 0: no preview
    bool opened = false;
    bool closed = false;
};

State& S() {
    static State s;
    return s;
}

void Step() {
    State& s = S();
    if (s.id == 0 || s.opened) return;
    UIManager* ui = UIManager::Instance();
    // Over the main menu, as the game would show it between two of its panels.
    if (!ui || !ui->Check(UIType::MainUi)) return;
    // Set before the panel is made, so a failed creation is not tried again next frame.
    s.opened = true;
    auto* panel = ui->CreateUIAs<VideoPanel>(UIType::VideoPanel);
    if (!panel) {
        std::fprintf(stderr, "roomlock: the video panel cannot be opened\n");
        s.closed = true;
        eng::Engine::quitRequested = true;
        return;
    }
    // Captures nothing and reaches the state through S(), so it does not depend on Step's locals.
    panel->SetData(s.id, [] {
        S().closed = true;
        eng::Engine::quitRequested = true;
    });
}

}  // namespace

VideoPreview::Setup VideoPreview::Configure(const std::vector<std::string>& args) {
    std::string name;
    bool asked = false;
    for (size_t i = 0; i < args.size(); i++)
        if (args[i] == "--video") {
            if (i + 1 >= args.size()) {
                std::fprintf(stderr, "roomlock: --video needs a video name\n");
                return Setup::BadCommandLine;
            }
            // With --video given twice, the last name wins.
            name = args[i + 1];
            asked = true;
        }
    if (!asked) return Setup::None;
    std::string known;
    for (auto& record : JsonTools::LoadTable<VideoData>("VideoData")) {
        // The first record that matches by name or by id wins: "2" finds id 2.
        if (record->videoName == name || std::to_string(record->id) == name) {
            Install(record->id);
            return Setup::Installed;
        }
        known += (known.empty() ? "" : ", ") + record->videoName;
    }
    std::fprintf(stderr, "roomlock: --video %s: the video table has no such video (it has %s)\n", name.c_str(),
                 known.empty() ? "none" : known.c_str());
    return Setup::BadCommandLine;
}

void VideoPreview::Install(int id) {
    // Clearing opened lets Step open a panel again after an earlier preview.
    S() = State{};
    S().id = id;
    eng::Engine::RemoveHook(HOOK);
    eng::Engine::AddHook(eng::FramePhase::AfterUpdate, HOOK, &Step);
}

void VideoPreview::Uninstall() {
    eng::Engine::RemoveHook(HOOK);
    S() = State{};
}

bool VideoPreview::Opened() { return S().opened; }
bool VideoPreview::Closed() { return S().closed; }

}  // namespace game
