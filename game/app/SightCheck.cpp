/*
 * Reports close-ups whose subject is largely cut by the screen's edge or hidden under the HUD or
 * the dialog box. Check() first measures the covering rectangles once per screen size, then lets
 * PlayerPoses::Visit() stand the camera on each focus point. There the subjects' bounds are
 * projected at the same sizes and judged against the rectangles measured for that size. The screen
 * size is global state that these steps change, so it is put back after the measuring and after
 * each judged pose.
 */
#include "game/app/SightCheck.h"

#include <algorithm>
#include <functional>
#include <map>

#include "engine/harness/Harness.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/app/ContentNote.h"
#include "game/app/PlayerPoses.h"
#include "game/hud/GamePanel.h"
#include "game/level/InteractiveBase.h"
#include "game/level/LevelBaseControl.h"

namespace game {

namespace {

constexpr PlayerPoses::Size SIZES[] = {PlayerPoses::REFERENCE, {1920, 1080}, PlayerPoses::WIDEST, PlayerPoses::NARROWEST};
// Must equal the number of entries in SIZES. It bounds the loops and the covers array: too small
// drops sizes, too large reads past the end.
constexpr int SIZE_COUNT = 4;

// The HUD's parts that stay on the screen in a close-up (the back button appears there).
constexpr const char* HUD_PARTS[] = {"memorialRoot", "hintBtn", "pauseBtn", "cameraBackBtn", "gamePropList", "listBtn"};

// Takes the extremes of all four corners, so their order does not matter. False for an object
// without a RectTransform or with no area, which can cover nothing.
bool UiRect(eng::GameObject* o, SightCheck::Rect& r) {
    auto* rt = eng::RectTransform::Of(o);
    if (!rt) return false;
    eng::Vec3 c[4];
    rt->GetWorldCorners(c);
    r.min = glm::min(glm::min(eng::Vec2(c[0]), eng::Vec2(c[1])), glm::min(eng::Vec2(c[2]), eng::Vec2(c[3])));
    r.max = glm::max(glm::max(eng::Vec2(c[0]), eng::Vec2(c[1])), glm::max(eng::Vec2(c[2]), eng::Vec2(c[3])));
    return r.Area() > 0;
}

// Measured shown: what is hidden now (the back button, the dialog box) is switched on for the
// measure and back off.
std::vector<SightCheck::Cover> Covers(eng::Harness& harness, GamePanel& hud) {
    std::vector<SightCheck::Cover> out;
    std::vector<eng::GameObject*> switched;
    // Records just the objects it switched on itself, so that the clean-up leaves alone what was
    // already showing.
    auto show = [&](eng::GameObject* o) {
        if (o && !o->IsActiveSelf()) {
            o->SetActive(true);
            switched.push_back(o);
        }
    };
    eng::Transform* dialog = hud.transform->Find("DialogPanel");
    eng::Transform* box = hud.transform->Find("DialogPanel/bg");
    if (dialog) show(dialog->gameObject);
    for (const char* part : HUD_PARTS)
        if (eng::Transform* t = hud.transform->Find(part)) show(t->gameObject);
    harness.Frame();  // laid out for this screen
    SightCheck::Rect r;
    if (box && UiRect(box->gameObject, r)) out.push_back({"the dialog box", r});
    for (const char* part : HUD_PARTS)
        if (eng::Transform* t = hud.transform->Find(part); t && UiRect(t->gameObject, r)) out.push_back({std::string("the HUD's ") + part, r});
    for (auto it = switched.rbegin(); it != switched.rend(); ++it) (*it)->SetActive(false);
    return out;
}

// The same lookup as in PlayerPoses.cpp, so the owner judged here is the one whose visibility
// decided the facing of the pose.
eng::GameObject* OwnerOf(eng::Transform* focus) {
    eng::Transform* p = focus->parent();
    if (p && p->gameObject->name == "cameraFocuses") p = p->parent();
    return p ? p->gameObject : nullptr;
}

eng::Collider* OwnCollider(eng::GameObject* o) {
    for (eng::Collider* c : o->GetComponents<eng::Collider>())
        if (c->IsEnabled() && !c->isTrigger) return c;
    return nullptr;
}

// What the close-up is for: the clue objects the level names below its owner, else the owner.
std::vector<eng::GameObject*> Subjects(LevelBaseControl& level, eng::GameObject* owner) {
    std::vector<eng::GameObject*> out;
    std::vector<eng::GameObject*> held;
    for (const auto& h : level.HeldObjects())
        if (eng::Transform* t = level.ResolveHeldPath(h)) held.push_back(t->gameObject);
    std::function<void(eng::GameObject*)> walk = [&](eng::GameObject* o) {
        for (int i = 0; i < o->transform()->childCount(); i++) {
            eng::GameObject* c = o->transform()->GetChild(i)->gameObject;
            // An inactive child is skipped with everything below it.
            if (!c->IsActiveInHierarchy()) continue;
            bool named = level.FindNameRule(c->name) || std::count(held.begin(), held.end(), c);
            if (named && OwnCollider(c) && c->GetComponent<InteractiveBase>()) out.push_back(c);
            walk(c);
        }
    };
    walk(owner);
    // An owner without a usable collider gives an empty list, and the close-up is then not judged.
    if (out.empty() && OwnCollider(owner)) out.push_back(owner);
    return out;
}

// The rectangle encloses the eight projected corners of the world bounds, so it can be larger than
// the visible shape. The bits of i pick the corner: 5 takes max x, min y and max z. False as soon
// as one corner is not beyond the near plane, since its projection would not be usable; the caller
// then skips the subject.
bool ScreenRect(const eng::Camera& cam, eng::Collider& c, SightCheck::Rect& r) {
    eng::Vec3 mn, mx;
    c.WorldBounds(mn, mx);
    r.min = eng::Vec2(1e9f);
    r.max = eng::Vec2(-1e9f);
    for (int i = 0; i < 8; i++) {
        eng::Vec3 p = cam.WorldToScreenPoint(eng::Vec3((i & 1) ? mx.x : mn.x, (i & 2) ? mx.y : mn.y, (i & 4) ? mx.z : mn.z));
        if (p.z <= cam.nearClipPlane) return false;
        r.min = glm::min(r.min, eng::Vec2(p));
        r.max = glm::max(r.max, eng::Vec2(p));
    }
    return true;
}

}  // namespace

float SightCheck::Rect::Area() const {
    // Clamping makes an inverted rectangle count as empty. Intersecting 0..10 with 20..30 gives
    // min 20 and max 10, a width of -10 that becomes 0. Intersect() relies on this for rectangles
    // that do not meet.
    eng::Vec2 d = glm::max(max - min, eng::Vec2(0));
    return d.x * d.y;
}

SightCheck::Rect SightCheck::Rect::Intersect(const Rect& o) const { return {glm::max(min, o.min), glm::min(max, o.max)}; }

// Returns one fault at most, or an empty text when nothing is amiss. The edge comes before the
// covers, and the covers are tried in list order. Each cover is weighed alone: two that each hide
// a part below the limit are not added up.
std::string SightCheck::Judge(const Rect& subject, int width, int height, const std::vector<Cover>& covers) {
    float area = subject.Area();
    if (area <= 0) return "";
    Rect screen{eng::Vec2(0), eng::Vec2(static_cast<float>(width), static_cast<float>(height))};
    // A subject 200x100 standing 50 pixels past the left edge keeps 15000 of its 20000 square
    // pixels; that 15000 is compared with 20000 * (1 - MOST_CUT).
    if (subject.Intersect(screen).Area() < area * (1 - MOST_CUT)) return "cut by the screen's edge";
    for (const Cover& c : covers)
        if (subject.Intersect(c.rect).Area() > area * MOST_COVERED) return "under " + c.name;
    return "";
}

std::vector<ContentError> SightCheck::Check(eng::Harness& harness, LevelBaseControl& level, const std::string& file) {
    std::vector<ContentError> out;
    GamePanel* hud = level.GetGamePanel();
    // Without a HUD nothing is checked, not even the screen's edge, and the list is empty.
    if (!hud) return out;
    const int savedW = eng::Screen::width(), savedH = eng::Screen::height();
    std::vector<Cover> covers[SIZE_COUNT];
    for (int i = 0; i < SIZE_COUNT; i++) {
        eng::Screen::SetSize(SIZES[i].width, SIZES[i].height);
        covers[i] = Covers(harness, *hud);
    }
    eng::Screen::SetSize(savedW, savedH);
    const std::string who = level.ContractName();
    PlayerPoses::Visit(harness, level, [&](const PlayerPose& pose) {
        if (!pose.focus) return;
        eng::GameObject* owner = OwnerOf(pose.focus);
        if (!owner) return;
        if (auto* note = owner->GetComponent<ContentNote>(); note && !note->coveredInSight.empty()) return;
        // subject, what is amiss → the screens it is amiss on
        std::map<std::pair<eng::GameObject*, std::string>, std::string> amiss;
        // The map sorts by object address, which can differ between runs; this list keeps the
        // errors in the order they were found.
        std::vector<std::pair<eng::GameObject*, std::string>> order;
        for (int i = 0; i < SIZE_COUNT; i++) {
            eng::Screen::SetSize(SIZES[i].width, SIZES[i].height);
            for (eng::GameObject* s : Subjects(level, owner)) {
                Rect r;
                eng::Collider* c = OwnCollider(s);
                if (!c || !ScreenRect(*pose.camera, *c, r)) continue;
                std::string what = Judge(r, SIZES[i].width, SIZES[i].height, covers[i]);
                if (what.empty()) continue;
                auto key = std::make_pair(s, what);
                // Must come before amiss[key] below, which inserts the key.
                if (!amiss.count(key)) order.push_back(key);
                std::string& sizes = amiss[key];
                sizes += (sizes.empty() ? "" : ", ") + std::to_string(SIZES[i].width) + "x" + std::to_string(SIZES[i].height);
            }
        }
        // Visit() runs frames between the poses, and these should see the caller's screen size.
        eng::Screen::SetSize(savedW, savedH);
        for (const auto& key : order) {
            std::string subject = key.first == owner ? "its subject" : key.first->name;
            out.push_back({file, file + ": " + pose.focus->GetPath() + ": " + who + ": in this close-up " + subject + " is " + key.second +
                                     " at " + amiss[key]});
        }
    });
    eng::Screen::SetSize(savedW, savedH);
    // Lets a frame pass at the restored size, so the HUD is not left laid out for a measured one.
    harness.Frame();
    return out;
}

}  // namespace game
