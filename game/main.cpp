// Roomlock: the program.
#include "engine/platform/Application.h"
#include "engine/scene/SceneManager.h"

int main(int argc, char** argv) {
    return eng::RunApplication({.argc = argc,
                                .argv = argv,
                                .onStart =
                                    [] {
                                        // Until the game's own start-up lands: open the menu scene when there is one.
                                        if (eng::SceneManager::SceneExists("start")) eng::SceneManager::LoadScene("start");
                                    },
                                .title = "Roomlock"});
}
