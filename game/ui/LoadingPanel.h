#pragma once
// LoadingPanel: loads loadSceneName in the background with activation held back, and lets it
// switch in only after minLoadTime seconds of game time (or when the load is done, whichever
// is later), clearing the panel stack and the audio just before. The new scene's first frame
// is drawn before its starts have run (a level's camera not yet at its view): the panel stays
// over that frame, on a canvas of its own kept across the change, and goes once the new
// scene has had its first starts.
#include <memory>
#include <string>

#include "engine/serialize/SceneManager.h"
#include "engine/time/Routine.h"
#include "game/ui/UIBase.h"

namespace eng {
class RectTransform;
}

namespace game {

class LoadingPanel : public UIBase {
public:
    std::string loadSceneName;
    std::shared_ptr<eng::AsyncOperation> async;  // the background load; null before it starts
    float minLoadTime = 1.5f;   // seconds of game time, set in the template

    void SetSceneName(const std::string& sceneName);
    // Clears the stack and the audio, then allows the activation.
    void SetCanJumpScene();
    // Starts the background load routine (again).
    void StartLoadScene();
    // The last scene a loading panel gave up on this run ("" when none did).
    static const std::string& LastFailedScene();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;  // the progress bar; takes the panel away after the change

private:
    eng::Routine LoadRoutine();
    void GiveUp();  // the scene cannot be loaded
    void KeepOverTheSceneChange();
    eng::Ref<eng::GameObject> curtain_;  // the canvas that carries the panel over the change
    bool canJump_ = false;
    float waitedTime_ = 0;                   // game seconds since the first frame
    eng::RectTransform* barFill_ = nullptr;  // optional "bar/fill", stretched to the progress  // SetCanJumpScene ran before the load began
};

}  // namespace game
