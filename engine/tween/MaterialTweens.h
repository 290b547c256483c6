#pragma once
// Tweens of material properties: colours and named floats ("_BloodAmount" of the reveal shader).
// `owner` is what keeps the material alive — usually the MeshRenderer it came from
// (renderer->material()) — so the tween dies silently with it; pass null only for a material
// that outlives the tween. A null material logs an error and answers a killed tween.
#include <memory>
#include <string>

#include "engine/math/Math.h"
#include "engine/tween/Tween.h"

namespace eng {

class Material;
class Object;

namespace tween {

// A colour property, "_Color" (the base colour) unless named.
std::shared_ptr<Tween> DOColor(Material* material, const Object* owner, Color to, float duration,
                               const std::string& property = "_Color");
// Only the alpha of a colour property.
std::shared_ptr<Tween> DOFade(Material* material, const Object* owner, float alpha, float duration,
                              const std::string& property = "_Color");
std::shared_ptr<Tween> DOFloat(Material* material, const Object* owner, const std::string& property, float to,
                               float duration);

}  // namespace tween
}  // namespace eng
