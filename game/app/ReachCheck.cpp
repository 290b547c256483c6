#include "game/app/ReachCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <set>

#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/app/ContentNote.h"
#include "game/app/PlayerPoses.h"
#include "game/interactive/Gate.h"
#include "game/interactive/MoveObj.h"
#include "game/interactive/RotateObj.h"
#include "game/level/InteractiveBase.h"
#include "game/level/LevelBaseControl.h"
#include "game/level/LevelObjBase.h"

namespace game {

namespace {

void Walk(eng::GameObject* o, const std::function<void(eng::GameObject*)>& fn) {
    fn(o);
    for (int i = 0; i < o->transform()->childCount(); i++) Walk(o->transform()->GetChild(i)->gameObject, fn);
}

// Every object of the scene, shown or not: the views the player is not in are switched off.
std::vector<eng::GameObject*> SceneObjects() {
    std::vector<eng::GameObject*> out;
    eng::Scene* scene = eng::World::Get().ActiveScene();
    if (!scene) return out;
    for (size_t i = 0; i < scene->RootCount(); i++) Walk(scene->Root(i), [&](eng::GameObject* o) { out.push_back(o); });
    return out;
}

eng::BoxCollider* OwnBox(eng::GameObject* o) {
    for (eng::BoxCollider* b : o->GetComponents<eng::BoxCollider>())
        if (b->IsEnabled() && !b->isTrigger) return b;
    return nullptr;
}

eng::Collider* OwnCollider(eng::GameObject* o) {
    for (eng::Collider* c : o->GetComponents<eng::Collider>())
        if (c->IsEnabled() && !c->isTrigger) return c;
    return nullptr;
}

// A closer shut as the scene authors it.
bool IsClosed(eng::GameObject* o) {
    if (auto* m = o->GetComponent<MoveObj>()) return m->curMoveStatus == MoveStatus::Oringin;
    if (auto* r = o->GetComponent<RotateObj>()) return r->curRotateStatus == RotateStatus::Oringin;
    if (auto* g = o->GetComponent<Gate>()) return !g->isOpen;
    return false;
}

// The face of a closer: its own box, else the first box below it (the water's surface).
eng::BoxCollider* FaceOf(eng::GameObject* closer) {
    if (auto* b = OwnBox(closer)) return b;
    eng::BoxCollider* found = nullptr;
    Walk(closer, [&](eng::GameObject* o) {
        if (!found && o != closer && o->IsActiveSelf()) found = OwnBox(o);
    });
    return found;
}

bool IsBelow(eng::GameObject* o, eng::GameObject* ancestor) {
    for (eng::GameObject* p = o->Parent(); p; p = p->Parent())
        if (p == ancestor) return true;
    return false;
}

void Grow(eng::Vec3& mn, eng::Vec3& mx, eng::Vec3 a, eng::Vec3 b) {
    mn = glm::min(mn, a);
    mx = glm::max(mx, b);
}

// What the piece of furniture around a closer fills: the boxes of its parent's colliders and
// models, each with its object, read once per piece.
struct PieceBox {
    eng::GameObject* object;
    eng::Vec3 mn, mx;
};

using PieceCache = std::map<eng::GameObject*, std::vector<PieceBox>>;

const std::vector<PieceBox>& PieceBoxes(PieceCache& cache, eng::GameObject* piece) {
    auto found = cache.try_emplace(piece);
    std::vector<PieceBox>& boxes = found.first->second;
    if (!found.second) return boxes;
    Walk(piece, [&](eng::GameObject* o) {
        if (!o->IsActiveSelf()) return;
        eng::Vec3 a, b;
        if (auto* c = OwnCollider(o)) {
            c->WorldBounds(a, b);
            boxes.push_back({o, a, b});
        }
        if (auto* r = o->GetComponent<eng::MeshRenderer>(); r && r->IsEnabled() && r->WorldBounds(a, b)) boxes.push_back({o, a, b});
    });
    return boxes;
}

// The piece's bounds without `skip` and what is below it.
bool FurnitureBounds(PieceCache& cache, eng::GameObject* closer, eng::GameObject* skip, eng::Vec3& mn, eng::Vec3& mx) {
    eng::GameObject* piece = closer->Parent();
    if (!piece || piece->GetComponent<LevelObjBase>()) return false;
    mn = eng::Vec3(1e9f);
    mx = eng::Vec3(-1e9f);
    bool any = false;
    for (const PieceBox& b : PieceBoxes(cache, piece)) {
        if (b.object == skip || IsBelow(b.object, skip)) continue;
        Grow(mn, mx, b.mn, b.mx);
        any = true;
    }
    return any;
}

constexpr float SLACK = 0.01f;  // metres a box may stand past a face's edge and still be behind it

struct Face {
    eng::GameObject* closer;
    eng::BoxCollider* box;
    int thin;            // the local axis across the face
    eng::Vec3 normal;    // world direction of that axis
    float plane;         // world position along it
    float shortSide;     // metres, the face's smaller side
};

bool MakeFace(eng::GameObject* closer, Face& f) {
    f.closer = closer;
    f.box = FaceOf(closer);
    if (!f.box) return false;
    const eng::Mat4& w = f.box->transform->localToWorldMatrix();
    eng::Vec3 extent;
    for (int i = 0; i < 3; i++) extent[i] = glm::length(eng::Vec3(w[i])) * std::abs(f.box->size[i]);
    f.thin = 0;
    for (int i = 1; i < 3; i++)
        if (extent[i] < extent[f.thin]) f.thin = i;
    f.normal = glm::normalize(eng::Vec3(w[f.thin]));
    f.plane = glm::dot(f.normal, f.box->WorldCenter());
    f.shortSide = 1e9f;
    for (int i = 0; i < 3; i++)
        if (i != f.thin) f.shortSide = std::min(f.shortSide, extent[i]);
    return true;
}

// A point in the face's box space, in metres from its middle along its own axes.
eng::Vec3 InFace(const Face& f, eng::Vec3 p) {
    const eng::Mat4& w = f.box->transform->localToWorldMatrix();
    eng::Vec3 local = eng::Vec3(glm::inverse(w) * eng::Vec4(p, 1)) - f.box->center;
    for (int i = 0; i < 3; i++) local[i] *= glm::length(eng::Vec3(w[i]));
    return local;
}

float HalfSide(const Face& f, int axis) {
    const eng::Mat4& w = f.box->transform->localToWorldMatrix();
    return glm::length(eng::Vec3(w[axis])) * std::abs(f.box->size[axis]) * 0.5f;
}

// The object's middle lies past one of the faces (the closer and the closers beside it in the
// same plane: a cupboard's two doors), within the faces' edges, on the furniture's side, no deeper
// than the face is wide; and the object lies within the furniture.
bool IsBehindFaces(PieceCache& cache, eng::GameObject* object, eng::Collider* objCollider, const std::vector<Face>& faces) {
    eng::Vec3 mn, mx, fmn, fmx;
    objCollider->WorldBounds(mn, mx);
    if (!FurnitureBounds(cache, faces[0].closer, object, fmn, fmx)) return false;
    if (glm::any(glm::lessThan(mn, fmn - SLACK)) || glm::any(glm::greaterThan(mx, fmx + SLACK))) return false;
    const eng::Vec3 middle = (fmn + fmx) * 0.5f, p = (mn + mx) * 0.5f;
    for (const Face& f : faces) {
        // What stands flush with the furniture's side (a lock's wheels on a box's front) is on it.
        int across = 0;
        for (int k = 1; k < 3; k++)
            if (std::abs(f.normal[k]) > std::abs(f.normal[across])) across = k;
        bool flush = false;
        for (int k = 0; k < 3; k++)
            if (k != across && (mn[k] < fmn[k] + SLACK || mx[k] > fmx[k] - SLACK)) flush = true;
        if (flush) continue;
        eng::Vec3 q = InFace(f, p);
        float inward = InFace(f, middle)[f.thin];
        bool within = true;
        for (int k = 0; k < 3; k++)
            if (k != f.thin && std::abs(q[k]) > HalfSide(f, k) + SLACK) within = false;
        // At least half of it past the face's outer side (the sculpture half under the water).
        float half = 0.5f * std::abs(glm::dot(mx - mn, f.normal));
        float depth = q[f.thin] * (inward > 0 ? 1 : -1) + HalfSide(f, f.thin);
        if (within && depth > -SLACK && depth - half <= f.shortSide) return true;
    }
    return false;
}

// What a drawer carries inside: within its box, or behind its front on the furniture's side (a
// lock on the front of a sliding door rides on it, outside). The front itself is part of it.
bool RidesInside(PieceCache& cache, eng::GameObject* object, eng::Collider* objCollider, eng::GameObject* drawer) {
    Face f;
    if (!MakeFace(drawer, f) || f.box == objCollider) return false;
    eng::Vec3 mn, mx, fmn, fmx;
    objCollider->WorldBounds(mn, mx);
    eng::Vec3 p = (mn + mx) * 0.5f, q = InFace(f, p);
    bool inBox = true;
    for (int k = 0; k < 3; k++) inBox = inBox && std::abs(q[k]) <= HalfSide(f, k);
    if (inBox) return true;
    if (!FurnitureBounds(cache, drawer, object, fmn, fmx)) return true;
    float inward = InFace(f, (fmn + fmx) * 0.5f)[f.thin];
    return q[f.thin] * inward > 0;
}

struct Hit {
    bool found = false;
    PlayerPoses::Size size{};
    eng::Vec2 pixel{0};
};

// Where on the screens the rays that meet `object` first pass; the smallest screen that shows it.
Hit RaysReach(eng::Camera& cam, eng::GameObject* object, eng::Collider* collider) {
    const PlayerPoses::Size sizes[] = {PlayerPoses::NARROWEST, PlayerPoses::REFERENCE, PlayerPoses::WIDEST};
    const PlayerPoses::Size wide = PlayerPoses::WIDEST;
    eng::Vec3 mn, mx;
    collider->WorldBounds(mn, mx);
    float u0 = 1e9f, v0 = 1e9f, u1 = -1e9f, v1 = -1e9f;
    for (int i = 0; i < 8; i++) {
        eng::Vec3 c((i & 1) ? mx.x : mn.x, (i & 2) ? mx.y : mn.y, (i & 4) ? mx.z : mn.z);
        eng::Vec3 vp = cam.WorldToViewportPoint(c);
        if (vp.z <= cam.nearClipPlane) return {};  // around or behind the camera: not framed
        u0 = std::min(u0, vp.x), u1 = std::max(u1, vp.x), v0 = std::min(v0, vp.y), v1 = std::max(v1, vp.y);
    }
    u0 = std::max(u0, 0.f), v0 = std::max(v0, 0.f), u1 = std::min(u1, 1.f), v1 = std::min(v1, 1.f);
    if (u0 >= u1 || v0 >= v1) return {};
    const float wideAspect = static_cast<float>(wide.width) / wide.height;
    for (int gy = 0; gy < ReachCheck::GRID; gy++)
        for (int gx = 0; gx < ReachCheck::GRID; gx++) {
            eng::Vec2 vp(u0 + (u1 - u0) * (gx + 0.5f) / ReachCheck::GRID, v0 + (v1 - v0) * (gy + 0.5f) / ReachCheck::GRID);
            eng::RaycastHit hit;
            if (!eng::Physics::Raycast(cam.ViewportPointToRay(vp), hit) || hit.collider->gameObject != object) continue;
            // The same ray on a narrower screen: the height is the same angle, the width less.
            for (const PlayerPoses::Size& s : sizes) {
                float aspect = static_cast<float>(s.width) / s.height;
                float x = 0.5f + (vp.x - 0.5f) * wideAspect / aspect;
                if (x < 0 || x > 1) continue;
                return {true, s, eng::Vec2(std::round(x * s.width), std::round(vp.y * s.height))};
            }
        }
    return {};
}

}  // namespace

std::vector<ReachCheck::Inside> ReachCheck::FindInside() {
    std::vector<Inside> out;
    std::vector<eng::GameObject*> objects = SceneObjects();
    std::vector<Face> faces;
    PieceCache pieces;
    for (eng::GameObject* o : objects) {
        Face f;
        if (IsClosed(o) && MakeFace(o, f)) faces.push_back(f);
    }
    // The faces beside a face: closers of the same piece in the same plane.
    auto sideBySide = [&](const Face& f) {
        std::vector<Face> group = {f};
        for (const Face& g : faces)
            if (g.closer != f.closer && g.closer->Parent() == f.closer->Parent() && std::abs(glm::dot(g.normal, f.normal)) > 0.99f &&
                std::abs(glm::dot(f.normal, g.box->WorldCenter()) - f.plane) < 0.05f)
                group.push_back(g);
        return group;
    };
    for (eng::GameObject* o : objects) {
        eng::Collider* c = OwnCollider(o);
        if (!c || !o->GetComponent<InteractiveBase>()) continue;
        // A drawer's contents ride in it: the drawer alone holds them. What hangs on a door or a
        // lid is on it, not in it.
        eng::GameObject* drawer = nullptr;
        bool onCover = false;
        for (eng::GameObject* p = o->Parent(); p && !drawer; p = p->Parent()) {
            if (p->GetComponent<LevelObjBase>()) break;
            if (p->GetComponent<MoveObj>() && IsClosed(p)) drawer = p;
            else if (p->GetComponent<RotateObj>() || p->GetComponent<Gate>()) onCover = true;
        }
        if (drawer && !onCover && RidesInside(pieces, o, c, drawer)) {
            out.push_back({o, drawer});
            continue;
        }
        std::set<eng::GameObject*> holders;
        for (const Face& f : faces) {
            if (f.closer == o || IsBelow(f.closer, o) || IsBelow(o, f.closer) || holders.count(f.closer)) continue;
            std::vector<Face> group = sideBySide(f);
            // A door beside a door, or a part of one, is not inside them.
            if (std::any_of(group.begin(), group.end(), [&](const Face& g) { return g.closer == o || IsBelow(o, g.closer); })) continue;
            if (!IsBehindFaces(pieces, o, c, group)) continue;
            for (const Face& g : group)
                if (holders.insert(g.closer).second) out.push_back({o, g.closer});
        }
    }
    return out;
}

std::vector<ReachCheck::Reached> ReachCheck::FromCamera(eng::Camera& camera, const std::vector<Inside>& inside,
                                                        const std::string& pose) {
    std::vector<Reached> out;
    const int savedW = eng::Screen::width(), savedH = eng::Screen::height();
    eng::Screen::SetSize(PlayerPoses::WIDEST.width, PlayerPoses::WIDEST.height);
    for (const Inside& in : inside) {
        if (!in.object->IsActiveInHierarchy() || !in.container->IsActiveInHierarchy()) continue;
        if (auto* note = in.object->GetComponent<ContentNote>(); note && !note->reachInside.empty()) continue;
        eng::Collider* c = OwnCollider(in.object);
        if (!c) continue;
        Hit hit = RaysReach(camera, in.object, c);
        if (!hit.found) continue;
        char where[96];
        std::snprintf(where, sizeof where, " at %dx%d (%.0f, %.0f)", hit.size.width, hit.size.height, hit.pixel.x, hit.pixel.y);
        out.push_back({in, "can be tapped through the closed " + in.container->transform()->GetPath() + " from " + pose + where});
    }
    eng::Screen::SetSize(savedW, savedH);
    return out;
}

std::vector<ContentError> ReachCheck::Check(eng::Harness& harness, LevelBaseControl& level, const std::string& file) {
    std::vector<ContentError> out;
    std::vector<Inside> inside = FindInside();
    std::vector<eng::GameObject*> closers;
    for (eng::GameObject* o : SceneObjects())
        if (IsClosed(o)) closers.push_back(o);
    // The player may open everything else first: each group of objects is looked at with every
    // closer open but the ones that hold them (and the objects themselves).
    std::map<std::set<eng::GameObject*>, std::vector<Inside>> groups;
    {
        std::map<eng::GameObject*, std::set<eng::GameObject*>> holders;
        for (const Inside& in : inside) holders[in.object].insert(in.container);
        for (const Inside& in : inside) groups[holders[in.object]].push_back(in);
    }
    std::set<std::pair<eng::GameObject*, eng::GameObject*>> said;
    const std::string who = level.ContractName();
    for (auto& group : groups) {
        // Named, not bound: clang 14 cannot capture structured bindings in the lambda below.
        const auto& held = group.first;
        const auto& members = group.second;
        struct Saved {
            eng::Transform* t;
            eng::Vec3 position;
            eng::Quat rotation;
        };
        std::vector<Saved> opened;
        std::set<eng::GameObject*> keep = held;
        for (const Inside& in : members) keep.insert(in.object);
        for (eng::GameObject* c : closers) {
            if (keep.count(c)) continue;
            eng::Transform* t = c->transform();
            if (auto* m = c->GetComponent<MoveObj>()) {
                opened.push_back({t, t->localPosition(), t->localRotation()});
                t->SetLocalPosition(m->targetPos);
            } else if (auto* r = c->GetComponent<RotateObj>()) {
                opened.push_back({t, t->localPosition(), t->localRotation()});
                t->SetLocalEulerAngles(r->targetRotate);
            }
        }
        PlayerPoses::Visit(harness, level, [&](const PlayerPose& pose) {
            std::vector<Inside> left;
            for (const Inside& in : members)
                if (!said.count({in.object, in.container})) left.push_back(in);
            if (left.empty()) return;
            for (const Reached& r : FromCamera(*pose.camera, left, pose.Name())) {
                said.insert({r.inside.object, r.inside.container});
                out.push_back({file, file + ": " + r.inside.object->transform()->GetPath() + ": " + who + ": " + r.reason +
                                         (opened.empty() ? "" : " (with the other drawers, doors and lids open)")});
            }
        });
        for (auto it = opened.rbegin(); it != opened.rend(); ++it) {
            it->t->SetLocalPosition(it->position);
            it->t->SetLocalRotation(it->rotation);
        }
    }
    return out;
}

}  // namespace game
