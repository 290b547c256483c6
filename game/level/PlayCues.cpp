/*
 * Adds short-lived ring and sparkle images at screen points, animates them, and decides when the
 * next sparkle is due. ShowRipple and GlintNow both end in Add, which appends to the list that
 * Update ages and empties. Update then keeps two timers: sinceProgress, reset when a prop goes or
 * a chart step is done, chooses the idle or the normal interval, and sinceGlint measures it before
 * GlintNow is called. Awake has to run first: without its canvas Add drops the cue silently.
 */
#include "game/level/PlayCues.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/serialize/FieldIO.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/chart/ChartProgress.h"
#include "game/core/AtlasManager.h"
#include "game/level/InteractiveBase.h"
#include "game/level/CameraControl.h"
#include "game/level/LevelBaseControl.h"
#include "game/level/LevelManager.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {
eng::Ref<PlayCues> gCurrent;
// Above the HUD, below the plugin's adverts.
constexpr int CUES_SORTING_ORDER = 20000;
constexpr float RIPPLE_SIZE = 130;  // pixels at 1080 lines
constexpr float GLINT_SIZE = 70;
constexpr float IDLE_GLINT_SIZE = 120;
}  // namespace

PlayCues* PlayCues::Current() { return gCurrent.Get(); }

void PlayCues::Awake() {
    gCurrent = this;
    cameraControl = GetComponent<CameraControl>();
    // One canvas unit is one pixel: cues are placed at screen points.
    eng::GameObject* root = eng::GameObject::Create("(cues)");
    eng::RectTransform::Of(root);
    root->AddComponent<eng::Canvas>()->sortingOrder = CUES_SORTING_ORDER;
    canvas = root;
}

void PlayCues::OnDestroy() {
    // Another rig may have woken before this one goes; gCurrent then points at that one and must
    // be left alone.
    if (gCurrent == this) gCurrent.Reset();
    if (eng::GameObject* root = canvas.Get()) eng::Destroy(root);
}

bool PlayCues::Quiet() const {
    if (UIManager* ui = UIManager::Instance()) {
        auto top = ui->PeekUi();
        if (top && top->type != UIType::GamePanel) return true;
    }
    // A missing UIManager or an empty panel stack does not make it quiet by itself: the camera
    // then decides, and without a rig the answer is false.
    CameraControl* cam = cameraControl.Get();
    return cam && (cam->isRotateCamera || cam->IsMovingCamera());
}

void PlayCues::Add(eng::Vec2 screen, bool glint, float size) {
    eng::GameObject* root = canvas.Get();
    if (!root) return;
    eng::GameObject* obj = eng::GameObject::Create(glint ? "glint" : "ripple", root->transform());
    auto* image = obj->AddComponent<eng::Image>();
    image->raycastTarget = false;
    AtlasManager* atlases = AtlasManager::Instance();
    if (auto sprite = atlases ? atlases->GetSpriteByName("UICommon", glint ? "glint" : "tapRipple") : nullptr) image->sprite = sprite;
    eng::RectTransform* rt = eng::RectTransform::Of(obj);
    // Anchored to the bottom-left corner, the position is the screen point itself; the centred
    // pivot makes the image grow evenly around it.
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->pivot = {0.5f, 0.5f};
    rt->anchoredPosition = screen;
    float scale = static_cast<float>(std::max(eng::Screen::height(), 1)) / 1080.0f;
    Cue cue;
    cue.image = image;
    cue.life = glint ? GLINT_SECONDS : RIPPLE_SECONDS;
    cue.size = size * scale;
    cue.glint = glint;
    if (glint) glintsShown++;
    rt->sizeDelta = {0, 0};
    cues.push_back(cue);
}

void PlayCues::ShowRipple(eng::Vec2 screen) { Add(screen, false, RIPPLE_SIZE); }

int PlayCues::GlintNow(bool all) {
    LevelManager* levels = LevelManager::Instance();
    LevelBaseControl* level = levels ? levels->GetCurLevelControl() : nullptr;
    CameraControl* rig = cameraControl.Get();
    eng::Camera* cam = rig ? rig->_camera.Get() : nullptr;
    if (!level || !cam) return 0;
    // After a while without progress the glints go where the chart says the player can go on.
    std::set<std::string> stepObjects;
    ChartProgress* progress = all ? level->Progress() : nullptr;
    if (progress)
        for (const ChartStep* step : progress->OpenSteps()) stepObjects.insert(step->at.begin(), step->at.end());
    // In sight: in front, on the screen, and the first thing a ray to them meets.
    std::vector<eng::Vec2> inSight;
    for (InteractiveBase* prop : level->gameObject->GetComponentsInChildren<InteractiveBase>()) {
        // progress is null for a single glint and in a level without a chart: takeable props are
        // picked then. With a chart, a prop is matched by its object's name and need not be
        // takeable; if no step is open, nothing glints.
        if (progress ? !stepObjects.count(prop->gameObject->name) : !prop->IsTakeable()) continue;
        auto* col = prop->GetComponent<eng::Collider>();
        if (!col || !col->IsEnabled()) continue;
        eng::Vec3 s = cam->WorldToScreenPoint(col->WorldCenter());
        if (s.z <= 0 || s.x < 0 || s.y < 0 || s.x > eng::Screen::width() || s.y > eng::Screen::height()) continue;
        eng::RaycastHit hit;
        // The ray aims at the collider's centre, so a prop whose centre is covered is skipped even
        // if its edge shows.
        if (!eng::Physics::Raycast(cam->ScreenPointToRay(eng::Vec2(s)), hit) || hit.collider != col) continue;
        inSight.push_back(eng::Vec2(s));
    }
    if (inSight.empty()) return 0;
    if (!all) {
        // One of them, in turn, so that each gets its moment.
        static unsigned turn = 0;
        // The counter carries over between calls and levels: with 3 props in sight, turn 7 picks
        // index 1 and turn 8 index 2.
        Add(inSight[turn++ % inSight.size()], true, GLINT_SIZE);
        return 1;
    }
    for (eng::Vec2 p : inSight) Add(p, true, IDLE_GLINT_SIZE);
    return static_cast<int>(inSight.size());
}

int PlayCues::StepsDone() const {
    LevelManager* levels = LevelManager::Instance();
    LevelBaseControl* level = levels ? levels->GetCurLevelControl() : nullptr;
    ChartProgress* progress = level ? level->Progress() : nullptr;
    return progress ? static_cast<int>(progress->DoneOrder().size()) : 0;
}

int PlayCues::TakeablePropsLeft() const {
    LevelManager* levels = LevelManager::Instance();
    LevelBaseControl* level = levels ? levels->GetCurLevelControl() : nullptr;
    if (!level) return 0;
    int n = 0;
    for (InteractiveBase* prop : level->gameObject->GetComponentsInChildren<InteractiveBase>()) n += prop->IsTakeable();
    return n;
}

void PlayCues::Update() {
    float dt = eng::Time::deltaTime();
    // The cues shown age on the real clock, so that a pause does not freeze one on screen.
    float real = eng::Time::unscaledDeltaTime();
    for (Cue& c : cues) {
        c.age += real;
        eng::Image* image = c.image.Get();
        if (!image) continue;
        float t = std::clamp(c.age / c.life, 0.0f, 1.0f);
        float size, alpha;
        if (c.glint) {
            // Swells and fades back, turning a little: a sparkle, not a blink.
            float bell = std::sin(t * 3.14159265f);
            size = c.size * (0.3f + 0.7f * bell);
            alpha = bell;
            image->transform->SetLocalEulerAngles(eng::Vec3(0, 0, 45.0f * t));
        } else {
            // Halfway through, a ring has 0.675 of its full size and an alpha of 0.225.
            size = c.size * (0.35f + 0.65f * t);
            alpha = 0.9f * (1 - t) * (1 - t);
        }
        eng::RectTransform::Of(image->gameObject)->sizeDelta = {size, size};
        eng::Color col = image->color;
        col.a = alpha;
        image->color = col;
    }
    // Removal has its own pass, since erasing would invalidate the loop above. A cue whose image
    // is already gone is dropped too, whatever its age.
    for (auto it = cues.begin(); it != cues.end();) {
        if (it->age >= it->life || !it->image) {
            if (eng::Image* image = it->image.Get()) eng::Destroy(image->gameObject);
            it = cues.erase(it);
        } else {
            ++it;
        }
    }

    // Progress: a prop taken from the scene, or a step of the chart done.
    recount -= dt;
    // Counting searches the whole level for props, so it runs about twice a second; recount starts
    // at 0, so the first Update counts at once.
    if (recount <= 0) {
        recount = 0.5f;
        int left = TakeablePropsLeft();
        if (left != propsLeft) {
            // -1 means not counted yet, so the first count is no progress. Going from 5 to 4
            // resets the timer; going from 4 to 6 only moves the baseline.
            if (propsLeft >= 0 && left < propsLeft) sinceProgress = 0;
            propsLeft = left;
        }
        int steps = StepsDone();
        if (steps > stepsDone) sinceProgress = 0;
        stepsDone = steps;
    }
    sinceProgress += dt;
    // Behind a panel sinceProgress runs on while sinceGlint stands still: the level may be idle on
    // return, yet the interval counts only time in play.
    if (Quiet()) return;
    sinceGlint += dt;
    bool idle = sinceProgress >= idleSeconds;
    if (sinceGlint < (idle ? idleInterval : glintInterval)) return;
    // Reset even when GlintNow finds nothing in sight, so the next attempt waits a full interval
    // instead of searching every frame.
    sinceGlint = 0;
    GlintNow(idle);
}

}  // namespace game

using game::PlayCues;
ENG_REGISTER_COMPONENT(PlayCues, ENG_NO_BASE, ENG_FIELD(PlayCues, glintInterval), ENG_FIELD(PlayCues, idleSeconds),
                       ENG_FIELD(PlayCues, idleInterval));
