#include "game/level/PropFraming.h"

#include <cmath>
#include <limits>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/asset/Resources.h"
#include "engine/base/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/serialize/Prefab.h"

namespace game {

namespace {
constexpr const char* PROP_INDEX = "Models/Props/index";

const std::map<std::string, PropView>& Views() {
    static std::map<std::string, PropView> views;
    static bool read = false;
    if (read) return views;
    read = true;
    auto asset = eng::Resources::TryLoad<eng::TextAsset>(PROP_INDEX);
    nlohmann::json index;
    if (!asset || !eng::ParseJson(asset->text, PROP_INDEX, index) || !index.is_array()) {
        eng::Log::Warning("prop panel: no prop index \"%s\"; every prop is shown from the same side", PROP_INDEX);
        return views;
    }
    for (const auto& e : index) {
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string()) continue;
        PropView v;
        if (const auto it = e.find("view"); it != e.end() && it->is_object()) {
            v.yaw = it->value("yaw", v.yaw);
            v.pitch = it->value("pitch", v.pitch);
            v.roll = it->value("roll", v.roll);
        }
        views[e["name"].get<std::string>()] = v;
    }
    return views;
}
}  // namespace

PropView PropFraming::ViewOf(const std::string& name) {
    const auto& views = Views();
    auto it = views.find(name);
    return it == views.end() ? PropView{} : it->second;
}

eng::Quat PropFraming::PivotRotation(const PropView& view) {
    // Pitch lifts the camera over the model, yaw takes it round to the model's right (as the
    // icons are drawn), roll turns it about its own line of sight.
    return eng::math::Euler(view.pitch, -view.yaw, view.roll);
}

float PropFraming::FitScale(const std::vector<eng::Vec3>& points, eng::Vec3 centre, const eng::Quat& pivot,
                            const PropLens& lens) {
    if (points.empty() || lens.distance <= 0) return 0;
    const eng::Vec3 right = pivot * eng::Vec3(1, 0, 0), up = pivot * eng::Vec3(0, 1, 0), fwd = pivot * eng::Vec3(0, 0, 1);
    const float tanY = std::tan(glm::radians(lens.fovY) * 0.5f) * FILL;
    const float tanX = tanY * lens.aspect;
    // Scaled by k about the centre, a point at (x, y, z) in camera terms lies at depth
    // D + k z; it stays inside while k |x| <= tanX (D + k z), and likewise for y.
    float k = std::numeric_limits<float>::max();
    bool any = false;
    for (const eng::Vec3& p : points) {
        eng::Vec3 d = p - centre;
        float x = std::fabs(glm::dot(d, right)), y = std::fabs(glm::dot(d, up)), z = glm::dot(d, fwd);
        for (auto [extent, tan] : {std::pair{x, tanX}, std::pair{y, tanY}}) {
            float denominator = extent - tan * z;
            if (denominator <= 1e-7f) continue;  // never reaches the edge
            k = std::min(k, tan * lens.distance / denominator);
            any = true;
        }
    }
    return any ? k : 0;
}

std::vector<eng::Vec3> PropFraming::WorldPoints(eng::GameObject* obj) {
    std::vector<eng::Vec3> out;
    if (!obj) return out;
    for (eng::MeshRenderer* r : obj->GetComponentsInChildren<eng::MeshRenderer>()) {
        const eng::Mat4& m = r->transform->localToWorldMatrix();
        for (const eng::ModelPart* part : r->DrawnParts()) {
            eng::Vec3 offset = r->PartOffset(*part);
            for (const eng::ModelVertex& v : part->vertices) out.push_back(eng::Vec3(m * eng::Vec4(offset + v.position, 1)));
        }
    }
    return out;
}

eng::Vec3 PropFraming::Centre(const std::vector<eng::Vec3>& points) {
    if (points.empty()) return eng::Vec3(0);
    eng::Vec3 lo = points[0], hi = points[0];
    for (const eng::Vec3& p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return (lo + hi) * 0.5f;
}

bool PropFraming::Fit(eng::GameObject* model, eng::Vec3 pivotPos, const eng::Quat& pivot, const PropLens& lens) {
    std::vector<eng::Vec3> points = WorldPoints(model);
    if (points.empty()) return false;
    eng::Vec3 centre = Centre(points);
    float k = FitScale(points, centre, pivot, lens);
    if (k <= 0) return false;
    eng::Transform* t = model->transform();
    // Scaled about its own origin, the box's centre moves with it: carry it to the pivot.
    eng::Vec3 origin = t->position();
    t->SetLocalScale(t->localScale() * k);
    eng::Vec3 scaledCentre = origin + (centre - origin) * k;
    t->SetPosition(origin + (pivotPos - scaledCentre));
    return true;
}

}  // namespace game
