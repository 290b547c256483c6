/*
 * Plays a loaded script by feeding touches and keys to the engine, one step per frame, and reports
 * how it went. Install keeps a single player and hooks it to the end of the frame; the hook calls
 * Tick until the script is done, then lets some quiet frames pass and asks the engine to quit.
 * Tick logs the game's changes, carries on the command in progress or hands the next one to Start,
 * which does the first part and leaves the rest in pending. Failures are counted without stopping
 * the script, and InstalledResult turns them into an exit code after the run.
 */
#include "game/replay/ReplayPlayer.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <memory>

#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Application.h"
#include "engine/frame/Engine.h"
#include "engine/harness/Harness.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/data/LevelData.h"
#include "game/data/LevelDataManager.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

// Every touch uses the same finger, so a move or release continues the touch that a press began.
constexpr int REPLAY_FINGER = 0;

// Names must match exactly, in lower case; out is left untouched when the name is unknown.
bool KeyByName(const std::string& name, eng::Key& out) {
    static const std::pair<const char*, eng::Key> table[] = {
        {"escape", eng::Key::Escape}, {"enter", eng::Key::Enter}, {"space", eng::Key::Space},
        {"left", eng::Key::Left},     {"right", eng::Key::Right}, {"up", eng::Key::Up},
        {"down", eng::Key::Down},     {"tab", eng::Key::Tab},     {"backspace", eng::Key::Backspace}};
    for (auto& [n, k] : table)
        if (name == n) {
            out = k;
            return true;
        }
    return false;
}

// Kinds are tried from 1 up to GuidePanel, so kind 0 cannot be named, and a kind placed after
// GuidePanel would not be found.
bool PanelByName(const std::string& name, UIType& out) {
    for (int k = 1; k <= static_cast<int>(UIType::GuidePanel); k++)
        if (name == UITypeName(static_cast<UIType>(k))) {
            out = static_cast<UIType>(k);
            return true;
        }
    return false;
}

// A finger lands inside the window or not at all.
bool OnScreen(eng::Vec2 p) { return p.x >= 0 && p.y >= 0 && p.x < eng::Screen::width() && p.y < eng::Screen::height(); }

// The wording says the point is outside, so call this just for points that failed OnScreen.
std::string PointText(eng::Vec2 p) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.0f, %.0f), outside the %dx%d window", p.x, p.y, eng::Screen::width(), eng::Screen::height());
    return text;
}

// The first collider a ray through `screen` meets is the object's or one of its parts'.
bool RayMeets(const eng::Camera& cam, eng::Vec2 screen, const eng::GameObject* obj) {
    eng::RaycastHit hit;
    if (!eng::Physics::Raycast(cam.ScreenPointToRay(screen), hit)) return false;
    for (const eng::GameObject* o = hit.collider->gameObject; o; o = o->Parent())
        if (o == obj) return true;
    return false;
}

// Set by SIGINT or SIGTERM while a replay plays: it stops, and says it did not play to its end.
volatile std::sig_atomic_t stopSignal = 0;
// Storing the number is all that is done here, since very little is allowed inside a signal
// handler; the frame hook acts on it.
void OnStopSignal(int sig) { stopSignal = sig; }

// Without a manager a panel counts as closed, which satisfies a wait for its end.
bool PanelOpen(UIType type) {
    UIManager* ui = UIManager::Instance();
    return ui && ui->Check(type);
}

}  // namespace

ReplayPlayer::ReplayPlayer(ReplayScript s, Options o) : script(std::move(s)), options(std::move(o)) {}

// Finds where a finger would touch a world object, or gives the reason in why. The point has to be
// in front of the camera, inside the window and not behind a UI element; an object with a collider
// must also be the first thing the ray meets.
bool ReplayPlayer::ScreenPointOfObject(const std::string& path, eng::Vec2& out, std::string& why) {
    eng::GameObject* obj = eng::GameObject::Find(path);
    if (!obj) {
        why = "no active object at \"" + path + "\"";
        return false;
    }
    eng::Camera* cam = eng::Camera::main();
    if (!cam) {
        why = "no camera to tap through";
        return false;
    }
    eng::Vec3 world = obj->transform()->position();
    auto* col = obj->GetComponent<eng::Collider>();
    // The collider's centre is preferred to the object's position, which may lie off the shape
    // that a ray can hit.
    if (col) world = col->WorldCenter();
    eng::Vec3 s = cam->WorldToScreenPoint(world);
    // Behind the camera the projected x and y do not name a place that can be seen, so they are
    // not used.
    if (s.z <= 0) {
        why = "\"" + path + "\" is behind the camera";
        return false;
    }
    out = eng::Vec2(s);
    // A finger lands on what it sees: when the middle is hidden or off the screen, the first point
    // of the object's bounds (row by row from the top) on the screen whose ray meets it.
    if (col && (!OnScreen(out) || !RayMeets(*cam, out, obj))) {
        eng::Vec3 mn, mx;
        col->WorldBounds(mn, mx);
        // The limits start reversed and far out, so the first corner replaces both.
        eng::Vec2 lo(1e9f), hi(-1e9f);
        // The three low bits of i pick the smaller or larger bound on each axis: i = 5 takes the
        // larger x, smaller y and larger z. The eight corners together give the screen rectangle
        // around the object.
        for (int i = 0; i < 8; i++) {
            eng::Vec3 p = cam->WorldToScreenPoint(eng::Vec3((i & 1) ? mx.x : mn.x, (i & 2) ? mx.y : mn.y, (i & 4) ? mx.z : mn.z));
            lo = glm::min(lo, eng::Vec2(p)), hi = glm::max(hi, eng::Vec2(p));
        }
        constexpr int N = 9;
        bool seen = false;
        for (int y = N - 1; y >= 0 && !seen; y--)
            for (int x = 0; x < N && !seen; x++) {
                // Samples the middle of each cell in a 9 by 9 grid: x = 0 lies at about 0.056 of
                // the width and x = 4 at exactly half.
                eng::Vec2 p = lo + (hi - lo) * eng::Vec2((x + 0.5f) / N, (y + 0.5f) / N);
                if (OnScreen(p) && RayMeets(*cam, p, obj)) out = p, seen = true;
            }
        // If the middle is off the screen as well, control falls through to the window check
        // below, which reports the position instead.
        if (!seen && OnScreen(out)) {
            eng::RaycastHit hit;
            bool any = eng::Physics::Raycast(cam->ScreenPointToRay(out), hit);
            why = "\"" + path + "\" is hidden: a tap on it meets " +
                  (any ? "\"" + hit.collider->transform->GetPath() + "\" first" : std::string("nothing"));
            return false;
        }
    }
    if (!OnScreen(out)) {
        why = "\"" + path + "\" is at " + PointText(out);
        return false;
    }
    // The game takes no tap on the world where a UI element is in front; neither does a player.
    if (eng::GameObject* ui = eng::EventSystem::RaycastObject(out)) {
        why = "\"" + path + "\" is behind the UI element \"" + ui->name + "\"";
        return false;
    }
    return true;
}

bool ReplayPlayer::ScreenPointOfUi(const std::string& path, eng::Vec2& out, std::string& why) {
    // A leading "/" starts from the scene root (overlays outside the canvas), else from "Canvas".
    std::string rel = path;
    eng::Transform* t = nullptr;
    if (!rel.empty() && rel[0] == '/') {
        size_t slash = rel.find('/', 1);
        // For "/Overlay/Close" the root is "Overlay" and the rest is "Close"; for "/Overlay" the
        // rest is empty and the root itself is the target.
        eng::GameObject* root = eng::GameObject::Find(rel.substr(1, slash == std::string::npos ? std::string::npos : slash - 1));
        t = root ? root->transform() : nullptr;
        rel = slash == std::string::npos ? "" : rel.substr(slash + 1);
    } else {
        eng::GameObject* canvas = eng::GameObject::Find("Canvas");
        t = canvas ? canvas->transform() : nullptr;
    }
    const std::string& pathRest = rel;
    // Segments are names, or "#N" for the N-th shown child (cards and slots share one name).
    size_t from = 0;
    // A missing segment makes t null, which ends the walk and is reported below. Empty segments,
    // as after a trailing slash, are skipped.
    while (t && !pathRest.empty() && from <= pathRest.size()) {
        size_t slash = pathRest.find('/', from);
        std::string seg = pathRest.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
        if (seg.size() > 1 && seg[0] == '#') {
            // Counting starts at 0 and passes over children switched off themselves: with A hidden
            // and B and C shown, "#1" is C. Text that is not a number reads as 0.
            int want = std::atoi(seg.c_str() + 1), seen = 0;
            eng::Transform* found = nullptr;
            for (int i = 0; i < t->childCount() && !found; i++) {
                eng::Transform* c = t->GetChild(i);
                if (!c->gameObject->IsActiveSelf()) continue;
                if (seen++ == want) found = c;
            }
            t = found;
        } else if (!seg.empty()) {
            t = t->Find(seg);
        }
        if (slash == std::string::npos) break;
        from = slash + 1;
    }
    if (!t || !t->gameObject->IsActiveInHierarchy()) {
        why = "no shown UI element at \"" + path + "\"";
        return false;
    }
    if (!eng::Harness::ScreenPointOfUi(t->gameObject, out)) {
        why = "\"" + path + "\" is not a UI element";
        return false;
    }
    // A button scrolled out of its list or under another panel is not there for a player's finger.
    eng::GameObject* hit = eng::EventSystem::RaycastObject(out);
    // Climbing from the object hit accepts a tap that lands on a child, such as a label inside a
    // button, while a hit on something outside the target is refused.
    for (eng::GameObject* o = hit; o; o = o->Parent())
        if (o == t->gameObject) return true;
    why = "\"" + path + "\" is covered or out of view (a tap there hits " + (hit ? "\"" + hit->name + "\"" : std::string("nothing")) + ")";
    return false;
}

// Counts the failure and returns, so the script goes on with its next command. The text goes
// straight into the log's lines, without a time stamp and without calling onLine.
void ReplayPlayer::Fail(const ReplayCommand& c, const std::string& why) {
    failures++;
    log.lines.push_back("replay line " + std::to_string(c.line) + ": " + why);
    std::fprintf(stderr, "roomlock: replay line %d: %s\n", c.line, why.c_str());
}

// Does the part of a command that belongs to this frame. Whatever needs later frames is left in
// pending, left and point for Tick; a command that fails leaves nothing pending.
void ReplayPlayer::Start(const ReplayCommand& c) {
    using K = ReplayCommand::Kind;
    // A copy, because Tick needs the command in later frames and a drag changes its frame count
    // below.
    current = c;
    std::string why;
    switch (c.kind) {
        case K::Wait:
            // A count given in frames is used as it is. Seconds are rounded up to whole frames,
            // less a small margin so that a quotient like 5.00001 gives 5 and not 6.
            left = c.frames > 0 ? c.frames : static_cast<int>(std::ceil(c.seconds / script.frameStep - 1e-4f));
            if (left > 0) pending = Pending::Wait;
            // A wait counts this frame as its first.
            left--;
            // A wait of 3 leaves 2 here, the next two ticks use those up, and the following
            // command starts on the fourth tick.
            if (left <= 0) pending = Pending::None;
            break;
        case K::Press:
        case K::Move:
        case K::Release:
            if (!OnScreen(c.a)) return Fail(c, "a touch at " + PointText(c.a));
            // Nothing is left pending, so after a press the finger stays down until the script
            // releases it.
            eng::Input::FeedTouch(REPLAY_FINGER, c.kind == K::Press ? eng::TouchPhase::Began : c.kind == K::Move ? eng::TouchPhase::Moved : eng::TouchPhase::Ended,
                                  c.a);
            break;
        case K::Tap:
        case K::TapObj:
        case K::TapUi:
            point = c.a;
            if (c.kind == K::Tap && !OnScreen(point)) return Fail(c, "a tap at " + PointText(point));
            if (c.kind == K::TapObj && !ScreenPointOfObject(c.text, point, why)) return Fail(c, why);
            if (c.kind == K::TapUi && !ScreenPointOfUi(c.text, point, why)) {
                // The tap's frame is still spent, as Tick does not treat taps as instant.
                if (c.optional) return;  // "tapif": nothing there, nothing to do
                return Fail(c, why);
            }
            eng::Input::FeedTouch(REPLAY_FINGER, eng::TouchPhase::Began, point);
            // The release follows on the next tick at the same point, so press and release fall in
            // different frames.
            pending = Pending::Release;
            break;
        case K::Drag:
            // Names the end that is off the window, or the start when both are.
            if (!OnScreen(c.a) || !OnScreen(c.b)) return Fail(c, "a drag from or to " + PointText(OnScreen(c.a) ? c.b : c.a));
            point = c.a;
            eng::Input::FeedTouch(REPLAY_FINGER, eng::TouchPhase::Began, point);
            // Keeps the drag's duration when the step differs from the file's: 30 frames at 0.02
            // become 15 at 0.04. At least one frame is kept, because Tick divides by this count.
            current.frames = std::max(1, static_cast<int>(std::lround(c.frames * script.fileStep / script.frameStep)));
            left = current.frames;
            pending = Pending::Drag;
            break;
        case K::Key: {
            eng::Key k;
            if (!KeyByName(c.text, k)) return Fail(c, "unknown key \"" + c.text + "\"");
            eng::Input::FeedKey(k, true);
            pending = Pending::Release;
            break;
        }
        case K::UntilPanel:
        case K::UntilNoPanel: {
            UIType type;
            if (!PanelByName(c.text, type)) return Fail(c, "unknown panel kind \"" + c.text + "\"");
            // Here the seconds are a time-out: 5 seconds at a step of 0.25 allow 20 ticks.
            left = static_cast<int>(std::ceil(c.seconds / script.frameStep));
            pending = Pending::Until;
            break;
        }
        case K::Passed: {
            LevelDataManager* levels = LevelDataManager::Instance();
            if (!levels) return Fail(c, "passed: there is no level table yet (wait for the main menu first)");
            // For this command frames holds the highest level number to mark; levels above it keep
            // their state.
            for (const auto& level : levels->allLevelDataList)
                if (level->levelNum <= c.frames) level->SetIsHavePass(true);
            log.lines.push_back("levels 1 to " + std::to_string(c.frames) + " passed");
            break;
        }
        case K::Shot: {
            // Without a picture folder the command is passed over and does not count as a failure.
            if (options.screenshotDir.empty()) break;
            std::string file = options.screenshotDir + "/" + c.text + ".png";
            if (eng::Application::IsHeadless()) break;  // nothing is drawn without GL
            if (eng::SaveScreenshot(file)) log.lines.push_back("picture " + file);
            else Fail(c, "the picture " + file + " was not written");
            break;
        }
    }
}

// Advances the replay by one frame. The log is polled before any new input is fed, so its lines
// show the effect of earlier frames.
void ReplayPlayer::Tick() {
    log.Poll(frame, script.frameStep);
    frame++;
    using K = ReplayCommand::Kind;
    switch (pending) {
        case Pending::Release:
            pending = Pending::None;
            if (current.kind == K::Key) {
                eng::Key k;
                if (KeyByName(current.text, k)) eng::Input::FeedKey(k, false);
            } else {
                eng::Input::FeedTouch(REPLAY_FINGER, eng::TouchPhase::Ended, point);
            }
            return;
        case Pending::Drag:
            if (left > 0) {
                // With 4 frames, i runs from 1 to 4, so the finger moves to a quarter, half, three
                // quarters and exactly the end. The release comes one tick later.
                int i = current.frames - left + 1;
                point = current.a + (current.b - current.a) * (static_cast<float>(i) / current.frames);
                eng::Input::FeedTouch(REPLAY_FINGER, eng::TouchPhase::Moved, point);
                left--;
            } else {
                eng::Input::FeedTouch(REPLAY_FINGER, eng::TouchPhase::Ended, current.b);
                pending = Pending::None;
            }
            return;
        case Pending::Wait:
            if (--left <= 0) pending = Pending::None;
            return;
        case Pending::Until: {
            UIType type;
            // The result can be ignored because Start already refused unknown names.
            PanelByName(current.text, type);
            bool open = PanelOpen(type);
            // One comparison serves both kinds: an open panel ends the wait for it, a closed one
            // ends the wait for its end.
            if (open == (current.kind == K::UntilPanel)) {
                pending = Pending::None;
                break;  // go on with the next command in this same frame
            }
            if (--left <= 0) {
                pending = Pending::None;
                Fail(current, "time-out waiting for " + std::string(current.kind == K::UntilPanel ? "" : "the end of ") + current.text);
            }
            return;
        }
        case Pending::None: break;
    }
    // Commands that take no frame of their own (waits for a shown panel, pictures) run together.
    while (next < script.commands.size() && pending == Pending::None) {
        const ReplayCommand& c = script.commands[next++];
        Start(c);
        // A panel wait with nothing pending after Start is one whose name was unknown; it takes no
        // frame either.
        bool instant = c.kind == K::Shot || ((c.kind == K::UntilPanel || c.kind == K::UntilNoPanel) && pending == Pending::None);
        if (c.kind == K::UntilPanel || c.kind == K::UntilNoPanel) {
            // Already satisfied: no frame spent.
            UIType type;
            if (pending == Pending::Until && PanelByName(c.text, type) && PanelOpen(type) == (c.kind == K::UntilPanel)) {
                pending = Pending::None;
                instant = true;
            }
        }
        // Input commands end the loop: a met panel wait, a picture and a tap can share one tick,
        // but a second tap has to wait for a later one.
        if (!instant) break;
    }
}

namespace {
std::unique_ptr<ReplayPlayer> installed;
int quietFrames = 0;
}  // namespace

void ReplayPlayer::Install(ReplayScript script, Options options) {
    // Read before the script is moved away, since the quiet time below depends on it.
    float step = script.frameStep;
    installed = std::make_unique<ReplayPlayer>(std::move(script), std::move(options));
    // Two seconds of game time, for example 8 frames at a step of 0.25, in which late effects of
    // the last command can still be logged.
    quietFrames = static_cast<int>(2.0f / step);
    stopSignal = 0;
    std::signal(SIGINT, &OnStopSignal);
    std::signal(SIGTERM, &OnStopSignal);
    // At the end of each frame: what is fed now is seen by the next frame's input step.
    eng::Engine::AddHook(
        eng::FramePhase::Render, "replay",
        [] {
            if (!installed) return;
            // Tested before Done, so a signal also cuts the quiet frames short; the result is then
            // still that of a finished replay.
            if (stopSignal) {
                eng::Engine::quitRequested = true;
                return;
            }
            if (!installed->Done()) {
                installed->Tick();
                return;
            }
            // The frame number keeps rising after the last command, so the time stamps run on.
            installed->log.Poll(installed->frame++, installed->script.frameStep);
            if (--quietFrames <= 0) eng::Engine::quitRequested = true;
        },
        1000);
}

int ReplayPlayer::InstalledResult() {
    if (!installed) return 0;
    int failed = installed->Failures();
    if (!installed->Done()) {
        // Stopped from outside (a signal, the window closed): not a pass, whatever was seen so far.
        std::string by = stopSignal ? "signal " + std::to_string(static_cast<int>(stopSignal)) : std::string("the application quitting");
        std::printf("replay: stopped by %s at frame %d before line %d of its %zu commands: not played to its end, %d failures so far\n",
                    by.c_str(), installed->Frame(), installed->NextLine(), installed->script.commands.size(), failed);
        return 1;
    }
    // The line count includes failure and picture messages, since they are stored in the same
    // list.
    std::printf("replay: %d frames, %zu lines, %d failures\n", installed->Frame(), installed->log.lines.size(), failed);
    return failed > 0 ? 1 : 0;
}

}  // namespace game
