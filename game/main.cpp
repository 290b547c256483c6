// Roomlock: the program.
#include "engine/platform/Application.h"
#include "engine/scene/SceneManager.h"
#include "game/ui/PanelPreview.h"

namespace {

// --panel / --language: pictures of the panels (scripts/screenshots.sh).
bool ConfigurePanelPreview(int argc, char** argv) { return game::PanelPreview::Configure(argc, argv); }

}  // namespace

int main(int argc, char** argv) {
    if (!ConfigurePanelPreview(argc, argv)) return 2;
    return eng::RunApplication({.argc = argc,
                                .argv = argv,
                                .onStart =
                                    [] {
                                        // Until the game's own start-up lands: open the menu scene when there is one.
                                        if (eng::SceneManager::SceneExists("start")) eng::SceneManager::LoadScene("start");
                                    },
                                .title = "Roomlock"});
}
