#pragma once
// MeshRenderer: draws a model (or one named part of it) at its object's transform.
//
// Materials come from the model's own table unless `materials` overrides them by material
// index. material(i) gives this renderer its own copy of slot i on first use, so changing
// it (a tween fading a colour, a reveal amount) touches no one else; sharedMaterial(i) is
// the material as loaded, shared with every renderer that names it.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace eng {

class Model;
struct ModelPart;
class Material;

class MeshRenderer : public Component {
public:
    std::shared_ptr<Model> model;
    // "" = every part, each drawn at its pivot in model space; a named part is drawn with its
    // origin (its pivot) at this object, so the object can stand on a hinge and turn the part.
    std::string part;
    std::vector<std::shared_ptr<Material>> materials;  // overrides by material index, may be empty
    Color color{1, 1, 1, 1};  // tint (sRGB), multiplies the material colour; alpha < 1 blends
    bool castShadows = true;

    // This renderer's own copy of slot `index` (made on first call). Null without a model
    // material or override at that index.
    Material* material(int index = 0);
    // The material drawn in slot `index` without copying it: override, else the model's.
    std::shared_ptr<Material> sharedMaterial(int index = 0);
    void SetSharedMaterial(int index, std::shared_ptr<Material> m);
    // The number of material slots (the model's table or the overrides, whichever is longer).
    int materialCount() const;

    // The parts drawn: the named one, or every part. Logs once when the named part is missing.
    std::vector<const ModelPart*> DrawnParts();
    // Where a drawn part's origin sits in this object's space: its pivot, or 0 for a named part.
    Vec3 PartOffset(const ModelPart& drawn) const;
    // World-space box around what is drawn; false when there is nothing to draw.
    bool WorldBounds(Vec3& min, Vec3& max);

    // Every enabled renderer, in the order they were enabled.
    static const std::vector<MeshRenderer*>& All();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    const std::vector<std::shared_ptr<Material>>& ModelMaterials();
    std::shared_ptr<Model> materialsOf_;  // the model the cached table belongs to
    std::vector<std::shared_ptr<Material>> modelMaterials_;
    std::vector<bool> instanced_;
    std::string missingPartLogged_;
};

}  // namespace eng
