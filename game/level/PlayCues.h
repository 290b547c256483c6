#pragma once
// PlayCues: small answers the level gives without being asked, for every level alike (the
// level framework puts one on the camera rig):
// - a ring that widens and fades where a tap found nothing to interact with;
// - now and then a brief glint on one prop that can be taken and is in sight, and after a
//   while without progress (no prop taken, no step of the level's chart done) a clearer glint,
//   more often, on every object in sight that the open steps of the chart are worked on (in a
//   level without a chart: on every takeable prop in sight).
// Cues show only while the HUD is the top panel and the camera is at rest; they are drawn on
// a canvas of their own that takes no taps.
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace eng {
class Image;
}

namespace game {

class CameraControl;

class PlayCues : public eng::Component {
public:
    float glintInterval = 12;  // seconds between glints while the player makes progress
    float idleSeconds = 45;    // seconds without progress before the clearer glints
    float idleInterval = 4;    // seconds between them
    static constexpr float RIPPLE_SECONDS = 0.45f;
    static constexpr float GLINT_SECONDS = 0.9f;

    // The cue component of the level being played, or null.
    static PlayCues* Current();
    void ShowRipple(eng::Vec2 screen);
    // Glints now: on one takeable prop in sight, or (`all`) on every object of the open steps
    // in sight (every takeable prop without a chart); how many.
    int GlintNow(bool all);
    int ShownCues() const { return static_cast<int>(cues.size()); }
    int GlintsShown() const { return glintsShown; }  // since the level began
    float SecondsWithoutProgress() const { return sinceProgress; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Cue {
        eng::Ref<eng::Image> image;
        float age = 0;
        float life = 0;
        float size = 0;  // pixels at full size
        bool glint = false;
    };
    bool Quiet() const;  // a panel over the HUD, or the camera moving
    void Add(eng::Vec2 screen, bool glint, float size);
    int TakeablePropsLeft() const;
    int StepsDone() const;

    eng::Ref<eng::GameObject> canvas;
    eng::Ref<CameraControl> cameraControl;
    std::vector<Cue> cues;
    float sinceGlint = 0;
    float sinceProgress = 0;
    float recount = 0;
    int propsLeft = -1;
    int stepsDone = 0;
    int glintsShown = 0;
};

}  // namespace game
