/*
 * Stores position, rotation and scale relative to the parent and derives world values from them.
 * Setters change the local values and mark the whole subtree dirty; the world matrix is rebuilt
 * when next read and then cached. Hierarchy links live in GameObject, where the parent's child
 * list or the scene's root list owns each object, so reparenting and reordering move unique_ptrs
 * between or within those lists.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace eng {

namespace {
// Shared by all transforms, so comparing this one number shows whether any of them was marked
// dirty since the last look.
uint64_t gVersionCounter = 1;
}

Transform::Transform() = default;

void Transform::MarkDirty() {
    // Iterative to keep deep trees off the stack.
    std::vector<Transform*> stack{this};
    // Visits descendants that are already dirty too, because each needs a new version number.
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->dirty_ = true;
        t->version_ = ++gVersionCounter;
        for (auto& ch : t->gameObject->children_) stack.push_back(ch->transform_);
    }
}

void Transform::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(Quat q) {
    // Normalised so that repeated products do not let the length drift and bring scale into the
    // matrix.
    localRotation_ = glm::normalize(q);
    MarkDirty();
}
void Transform::SetLocalScale(Vec3 s) {
    localScale_ = s;
    MarkDirty();
}

const Mat4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        // Scale applies first, then rotation, then translation: with scale 2, no rotation and
        // position (1,0,0), local point (1,0,0) lands at (3,0,0).
        Mat4 local = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                     glm::scale(Mat4(1), localScale_);
        Transform* p = parent();
        // Reading the parent may rebuild its matrix in turn, up to the first ancestor that is not
        // dirty.
        world_ = p ? p->localToWorldMatrix() * local : local;
        dirty_ = false;
    }
    return world_;
}
Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vec3 Transform::position() const { return Vec3(localToWorldMatrix()[3]); }
Quat Transform::rotation() const {
    // Multiplies the local rotations up the chain instead of reading the matrix, whose axes also
    // carry scale.
    Quat q = localRotation_;
    for (Transform* p = parent(); p; p = p->parent()) q = p->localRotation_ * q;
    return q;
}
Vec3 Transform::lossyScale() const {
    // Multiplied axis by axis without regard to rotation: parent (2,1,1) and child (1,3,1) give
    // (2,3,1) however either is turned.
    Vec3 s = localScale_;
    for (Transform* p = parent(); p; p = p->parent()) s *= p->localScale_;
    return s;
}
void Transform::SetPosition(Vec3 p) {
    Transform* par = parent();
    SetLocalPosition(par ? Vec3(par->worldToLocalMatrix() * Vec4(p, 1)) : p);
}
void Transform::SetRotation(Quat q) {
    Transform* par = parent();
    // Undoes the parent's rotation, so that parent times local gives q again.
    SetLocalRotation(par ? glm::inverse(par->rotation()) * q : q);
}
void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
    SetPosition(p);
    SetRotation(q);
}

Vec3 Transform::TransformPoint(Vec3 p) const { return Vec3(localToWorldMatrix() * Vec4(p, 1)); }
Vec3 Transform::InverseTransformPoint(Vec3 p) const { return Vec3(worldToLocalMatrix() * Vec4(p, 1)); }
Vec3 Transform::TransformDirection(Vec3 d) const { return rotation() * d; }
Vec3 Transform::InverseTransformDirection(Vec3 d) const { return glm::inverse(rotation()) * d; }

void Transform::Translate(Vec3 delta, Space space) {
    // Turned but not scaled, so the distance moved is the length of delta in world units.
    if (space == Space::Self) delta = TransformDirection(delta);
    SetPosition(position() + delta);
}
void Transform::Rotate(Vec3 eulerDegrees, Space space) {
    Quat r = math::Euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * r);
    else
        SetRotation(r * rotation());
}
void Transform::LookAt(Vec3 target, Vec3 worldUp) {
    Vec3 dir = target - position();
    // A target at the object's own position gives no direction, so the rotation stays as it is.
    if (glm::length(dir) < 1e-6f) return;
    dir = glm::normalize(dir);
    // Left-handed look rotation: +Z toward the target.
    Vec3 right = glm::cross(worldUp, dir);
    // The cross product vanishes when worldUp is parallel to dir. Looking straight up with worldUp
    // (0,1,0), right becomes (1,0,0) and up (0,0,-1).
    if (glm::length(right) < 1e-6f) right = Vec3(1, 0, 0);
    right = glm::normalize(right);
    Vec3 up = glm::cross(dir, right);
    Mat3 m(right, up, dir);
    SetRotation(glm::quat_cast(m));
}

Transform* Transform::parent() const {
    GameObject* p = gameObject->parent_;
    return p ? p->transform_ : nullptr;
}
Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent()) t = t->parent();
    return const_cast<Transform*>(t);
}
int Transform::childCount() const { return static_cast<int>(gameObject->children_.size()); }
Transform* Transform::GetChild(int index) const {
    if (!ENG_ASSERT(index >= 0 && index < childCount(), "'%s' has no child %d (it has %d)", gameObject->name.c_str(),
                    index, childCount()))
        return nullptr;
    return gameObject->children_[index]->transform_;
}

Transform* Transform::Find(const std::string& path) const {
    const Transform* cur = this;
    size_t start = 0;
    // Empty and "." parts stay in place, so an empty path returns this transform and "a/" equals
    // "a". Going above the root with ".." or missing a name ends in null.
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part == "..") {
            cur = cur->parent();
        } else if (!part.empty() && part != ".") {
            const Transform* next = nullptr;
            for (auto& ch : cur->gameObject->children_)
                if (ch->IsAlive() && ch->name == part) {
                    next = ch->transform_;
                    break;
                }
            cur = next;
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(cur);
}

bool Transform::IsChildOf(const Transform* other) const {
    // Starts at this transform, so it counts as its own child; SetParent relies on that to refuse
    // an object as its own parent.
    for (const Transform* t = this; t; t = t->parent())
        if (t == other) return true;
    return false;
}

std::string Transform::GetPath() const {
    std::string path = gameObject->name;
    for (Transform* p = parent(); p; p = p->parent()) path = p->gameObject->name + "/" + path;
    return path;
}

uint64_t Transform::version() const { return version_; }
uint64_t Transform::GlobalVersion() { return gVersionCounter; }

// The container that owns o: its parent's children or its scene's roots.
std::vector<std::unique_ptr<GameObject>>* Transform::OwnerList(GameObject* o) {
    if (GameObject* p = o->parent_) return &p->children_;
    if (Scene* s = o->scene_) return &s->roots_;
    return nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* self = gameObject;
    if (!ENG_ASSERT(!newParent || !newParent->IsChildOf(this), "cannot put '%s' under '%s': a parent made its own child",
                    self->name.c_str(), newParent->gameObject->name.c_str()))
        return;
    if (newParent == parent() && (newParent || self->scene_)) return;
    // The world pose must be read before the links change, as it is worked out through the current
    // parent.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    // Also read before the move: a child has no scene_ of its own and finds it through its root.
    Scene* scene = self->GetScene();
    auto* from = OwnerList(self);
    if (!from) return;
    auto it = std::find_if(from->begin(), from->end(), [&](auto& u) { return u.get() == self; });
    if (it == from->end()) return;
    // Takes ownership before the erase, which would otherwise destroy the object.
    std::unique_ptr<GameObject> owned = std::move(*it);
    from->erase(it);
    if (newParent) {
        self->parent_ = newParent->gameObject;
        // Only roots carry a scene; this one now reaches it through its parent.
        self->scene_ = nullptr;
        newParent->gameObject->children_.push_back(std::move(owned));
    } else {
        self->parent_ = nullptr;
        if (!scene) scene = World::Get().ActiveScene();
        self->scene_ = scene;
        scene->roots_.push_back(std::move(owned));
    }
    if (worldPositionStays) {
        Transform* p = parent();
        Vec3 ps = p ? p->lossyScale() : Vec3(1);
        localPosition_ = p ? Vec3(p->worldToLocalMatrix() * Vec4(wp, 1)) : wp;
        localRotation_ = p ? glm::normalize(glm::inverse(p->rotation()) * wr) : wr;
        // World scale 6 under a parent scale of 2 is stored as 3. Where the parent's scale is 0,
        // the world value is kept to avoid dividing by zero.
        localScale_ = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z);
    }
    // Needed even when the local values are unchanged, since a new parent changes the world matrix
    // of the whole subtree.
    MarkDirty();
    // A root counts as having an active parent, so its own flag decides.
    self->UpdateActiveInHierarchy(self->parent_ ? self->parent_->activeInHierarchy_ : true);
}

int Transform::GetSiblingIndex() const {
    auto* list = OwnerList(gameObject);
    if (!list) return 0;
    for (size_t i = 0; i < list->size(); i++)
        if ((*list)[i].get() == gameObject) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    auto* list = OwnerList(gameObject);
    if (!list) return;
    int cur = GetSiblingIndex();
    // Out-of-range indices go to the nearest end.
    index = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
    if (cur == index) return;
    auto owned = std::move((*list)[cur]);
    list->erase(list->begin() + cur);
    // The index is the final place, counted after removal: moving A to 1 in A, B, C leaves B, C
    // and then gives B, A, C.
    list->insert(list->begin() + index, std::move(owned));
}

void Transform::SetAsLastSibling() {
    auto* list = OwnerList(gameObject);
    if (list) SetSiblingIndex(static_cast<int>(list->size()) - 1);
}

}  // namespace eng
