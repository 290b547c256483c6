/*
 * Tracks the enabled renderers and works out, for each one, which parts of its model are drawn,
 * with which materials, and the world-space box around them. A slot's material is looked up in the
 * overrides first, then in a table built from the model when first needed. Asking for a private
 * copy stores the clone as an override, so later lookups find it. The bounds use the same part
 * choice and offsets that the class offers its callers.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Model.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/serialize/FieldIO.h"

namespace eng {

ENG_REGISTER_COMPONENT(MeshRenderer, ENG_NO_BASE, ENG_FIELD(MeshRenderer, model), ENG_FIELD(MeshRenderer, part),
                       ENG_FIELD(MeshRenderer, materials), ENG_FIELD(MeshRenderer, color),
                       ENG_FIELD(MeshRenderer, castShadows));

namespace {
std::vector<MeshRenderer*>& Enabled() {
    static std::vector<MeshRenderer*> v;
    return v;
}
}  // namespace

const std::vector<MeshRenderer*>& MeshRenderer::All() { return Enabled(); }
// Enabling or disabling changes the vector that All returns by reference, so a loop over All must
// do neither.
void MeshRenderer::OnEnable() { Enabled().push_back(this); }
void MeshRenderer::OnDisable() { std::erase(Enabled(), this); }

const std::vector<std::shared_ptr<Material>>& MeshRenderer::ModelMaterials() {
    // The table is rebuilt when the model pointer differs, not when the same model's materials are
    // edited in place. Holding a shared_ptr keeps the old model alive, so a new one can't turn up
    // at the same address and look unchanged.
    if (materialsOf_ != model) {
        materialsOf_ = model;
        modelMaterials_.clear();
        if (model)
            for (auto& m : model->materials) modelMaterials_.push_back(Material::FromModelMaterial(m));
    }
    return modelMaterials_;
}

int MeshRenderer::materialCount() const {
    size_t fromModel = model ? model->materials.size() : 0;
    return static_cast<int>(std::max(fromModel, materials.size()));
}

std::shared_ptr<Material> MeshRenderer::sharedMaterial(int index) {
    if (index < 0) return nullptr;
    size_t i = static_cast<size_t>(index);
    // A null override counts as absent, so a list grown to reach slot 2 still lets slots 0 and 1
    // fall back to the model.
    if (i < materials.size() && materials[i]) return materials[i];
    auto& own = ModelMaterials();
    return i < own.size() ? own[i] : nullptr;
}

void MeshRenderer::SetSharedMaterial(int index, std::shared_ptr<Material> m) {
    if (index < 0) return;
    size_t i = static_cast<size_t>(index);
    if (materials.size() <= i) materials.resize(i + 1);
    materials[i] = std::move(m);
    // Forget the private copy, or the next call to material would hand out this shared one for
    // editing.
    if (instanced_.size() > i) instanced_[i] = false;
}

Material* MeshRenderer::material(int index) {
    if (index < 0) return nullptr;
    size_t i = static_cast<size_t>(index);
    if (i < instanced_.size() && instanced_[i] && i < materials.size() && materials[i]) return materials[i].get();
    auto base = sharedMaterial(index);
    if (!base) {
        Log::Error("%s: MeshRenderer has no material in slot %d", gameObject->name.c_str(), index);
        return nullptr;
    }
    if (materials.size() <= i) materials.resize(i + 1);
    if (instanced_.size() <= i) instanced_.resize(i + 1, false);
    materials[i] = base->Clone();
    instanced_[i] = true;
    return materials[i].get();
}

std::vector<const ModelPart*> MeshRenderer::DrawnParts() {
    std::vector<const ModelPart*> out;
    if (!model) return out;
    if (part.empty()) {
        for (auto& p : model->parts) out.push_back(&p);
        return out;
    }
    if (const ModelPart* p = model->FindPart(part)) {
        out.push_back(p);
    } else if (missingPartLogged_ != part) {
        // Remembering the name keeps repeated calls quiet; a different missing name is logged
        // again.
        missingPartLogged_ = part;
        Log::Error("%s: model '%s' has no part '%s'; nothing drawn", transform->GetPath().c_str(), model->path.c_str(),
                   part.c_str());
    }
    return out;
}

Vec3 MeshRenderer::PartOffset(const ModelPart& drawn) const { return part.empty() ? drawn.pivot : Vec3(0); }

bool MeshRenderer::WorldBounds(Vec3& min, Vec3& max) {
    auto parts = DrawnParts();
    // min and max are left untouched in this case.
    if (parts.empty()) return false;
    const Mat4& m = transform->localToWorldMatrix();
    bool any = false;
    for (const ModelPart* p : parts) {
        Vec3 lo = p->boundsMin + PartOffset(*p), hi = p->boundsMax + PartOffset(*p);
        // The box's centre and half extents, carried through the matrix (Arvo's method).
        Vec3 c = Vec3(m * Vec4((lo + hi) * 0.5f, 1));
        Vec3 e = (hi - lo) * 0.5f;
        Mat3 a = Mat3(m);
        Vec3 ext(0);
        // Absolute values let each half extent only add to the box. With a quarter turn about Y,
        // half extents (1, 2, 3) become (3, 2, 1).
        for (int r = 0; r < 3; r++)
            ext[r] = std::fabs(a[0][r]) * e.x + std::fabs(a[1][r]) * e.y + std::fabs(a[2][r]) * e.z;
        min = any ? glm::min(min, c - ext) : c - ext;
        max = any ? glm::max(max, c + ext) : c + ext;
        any = true;
    }
    return any;
}

}  // namespace eng
