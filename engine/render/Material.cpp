/*
 * Keeps a surface's values and builds them from setters, a model's material table or JSON text.
 * The names for base colour, emission and main texture lead to plain fields, while other colours
 * and textures go into maps by name; roughness and metallic set by name are kept in both places.
 * FromJson starts from the defaults and overwrites them key by key, passing named values through
 * the same setters, so one bad value costs only itself. Texture paths from files and models go
 * through TextureOrChecker.
 */
#include "engine/render/Material.h"

#include <mutex>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/asset/Resources.h"
#include "engine/base/Log.h"
#include "engine/render/Model.h"
#include "engine/render/Texture.h"
#include "engine/serialize/FieldIO.h"
#include "engine/serialize/Prefab.h"

namespace eng {

namespace {

// A texture by path; a missing one becomes the checker so the fault shows on screen. Each
// missing path is reported once, however many materials and renderers name it.
std::shared_ptr<Texture> TextureOrChecker(const std::string& path, const std::string& owner) {
    // No path means no texture, which is no fault: null is returned and nothing is logged.
    if (path.empty()) return nullptr;
    if (auto t = Resources::Load<Texture>(path)) return t;
    static std::mutex mutex;  // materials load on the scene loader's thread too
    static std::set<std::string> reported;
    // Guards only the set of reported paths; the load above runs outside the lock.
    std::lock_guard lock(mutex);
    // insert says whether the path was new, so the test and the record are one step.
    if (reported.insert(path).second)
        Log::Error("%s: texture '%s' is missing; drawing a checker in its place", owner.c_str(), path.c_str());
    return Texture::Checker();
}

bool IsMainColor(const std::string& n) { return n == "_Color" || n == "_BaseColor"; }

}  // namespace

// Writes the map even for the two names that have a field, so the value also shows up in floats()
// and HasFloat.
void Material::SetFloat(const std::string& name, float value) {
    if (name == "_Roughness") roughness = value;
    else if (name == "_Metallic") metallic = value;
    floats_[name] = value;
}

// The map is asked first, then the fields, so a material whose file gave only "roughness" still
// answers to "_Roughness". The fallback is for names known to neither.
float Material::GetFloat(const std::string& name, float fallback) const {
    auto it = floats_.find(name);
    if (it != floats_.end()) return it->second;
    if (name == "_Roughness") return roughness;
    if (name == "_Metallic") return metallic;
    return fallback;
}

// Looks at the map alone: "_Roughness" is absent until SetFloat names it, though GetFloat has a
// value for it.
bool Material::HasFloat(const std::string& name) const { return floats_.count(name) > 0; }

// Unlike SetFloat, a name with a field of its own never enters the map, so colors() does not list
// it.
void Material::SetColor(const std::string& name, Color value) {
    if (IsMainColor(name)) color = value;
    else if (name == "_EmissionColor") emissive = value;
    else colors_[name] = value;
}

// The fallback is never used for the base colour or emission, which always have a value.
Color Material::GetColor(const std::string& name, Color fallback) const {
    if (IsMainColor(name)) return color;
    if (name == "_EmissionColor") return emissive;
    auto it = colors_.find(name);
    return it != colors_.end() ? it->second : fallback;
}

void Material::SetTexture(const std::string& name, std::shared_ptr<Texture> texture) {
    if (name == "_MainTex") mainTexture = std::move(texture);
    else textures_[name] = std::move(texture);
}

// Null can mean either a name never set or one set to null; textures() tells them apart.
std::shared_ptr<Texture> Material::GetTexture(const std::string& name) const {
    if (name == "_MainTex") return mainTexture;
    auto it = textures_.find(name);
    return it != textures_.end() ? it->second : nullptr;
}

// Copies field by field, so a field added to the class must be added here too, or copies silently
// fall back to its default. The maps are copied, but the textures in them are shared pointers to
// the same objects.
std::shared_ptr<Material> Material::Clone() const {
    auto m = std::make_shared<Material>();
    m->path = path;
    m->shader = shader;
    m->color = color;
    m->mainTexture = mainTexture;
    m->emissive = emissive;
    m->roughness = roughness;
    m->metallic = metallic;
    m->transparent = transparent;
    m->additive = additive;
    m->doubleSided = doubleSided;
    m->tiling = tiling;
    m->offset = offset;
    m->floats_ = floats_;
    m->colors_ = colors_;
    m->textures_ = textures_;
    return m;
}

// What the model's table does not supply, such as shader, tiling and the named maps, keeps its
// default. The model material's name serves as the path.
std::shared_ptr<Material> Material::FromModelMaterial(const ModelMaterial& src) {
    auto m = std::make_shared<Material>();
    m->path = src.name;
    m->color = src.baseColor;
    m->mainTexture = TextureOrChecker(src.texture, "model material '" + src.name + "'");
    m->emissive = src.emissive;
    m->roughness = src.roughness;
    m->metallic = src.metallic;
    m->doubleSided = src.doubleSided;
    m->transparent = src.transparent;
    return m;
}

std::shared_ptr<Material> Material::LoadFromFile(const std::string& file) {
    auto text = Resources::ReadFile(file);
    if (!text) return nullptr;
    return FromJson(*text, file);
}

// Returns null only when the text does not parse or is not an object. Past that point a material
// always comes back, with faults logged under the file's name.
std::shared_ptr<Material> Material::FromJson(const std::string& text, const std::string& file) {
    Json j;
    if (!ParseJson(text, file, j)) return nullptr;
    if (!j.is_object()) {
        Log::Error("%s: a material is a JSON object", file.c_str());
        return nullptr;
    }
    auto m = std::make_shared<Material>();
    // Only reports. The readers below write to `out` on success alone, or leave it to ReadColor,
    // and call this otherwise.
    auto bad = [&](const std::string& key, const char* want) {
        Log::Error("%s: '%s' should be %s (default kept)", file.c_str(), key.c_str(), want);
    };
    auto num = [&](const Json& v, const std::string& key, float& out) {
        if (v.is_number()) out = v.get<float>();
        else bad(key, "a number");
    };
    auto flag = [&](const Json& v, const std::string& key, bool& out) {
        if (v.is_boolean()) out = v.get<bool>();
        else bad(key, "true or false");
    };
    auto col = [&](const Json& v, const std::string& key, Color& out) {
        if (!detail::ReadColor(v, out)) bad(key, "a colour [r, g, b, a] or \"#rrggbb\"");
    };
    auto vec2 = [&](const Json& v, const std::string& key, Vec2& out) {
        if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number()) out = {v[0].get<float>(), v[1].get<float>()};
        else bad(key, "[x, y]");
    };
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        const Json& v = it.value();
        if (k == "shader") {
            if (v.is_string()) m->shader = v.get<std::string>();
            else bad(k, "a shader name");
        } else if (k == "color") {
            col(v, k, m->color);
        } else if (k == "texture") {
            // An explicit null is accepted in silence as "no texture"; other non-strings are
            // reported.
            if (v.is_string()) m->mainTexture = TextureOrChecker(v.get<std::string>(), file);
            else if (!v.is_null()) bad(k, "a texture path");
        } else if (k == "emissive") {
            col(v, k, m->emissive);
        } else if (k == "roughness") {
            num(v, k, m->roughness);
        } else if (k == "metallic") {
            num(v, k, m->metallic);
        } else if (k == "transparent") {
            flag(v, k, m->transparent);
        } else if (k == "blend") {
            // Comparing JSON with a string is simply false for other types, so a number here ends
            // in the error too. This sets only the way of blending; whether the surface blends at
            // all is "transparent".
            if (v == "additive") m->additive = true;
            else if (v == "alpha") m->additive = false;
            else bad(k, "\"alpha\" or \"additive\"");
        } else if (k == "doubleSided") {
            flag(v, k, m->doubleSided);
        } else if (k == "tiling") {
            vec2(v, k, m->tiling);
        } else if (k == "offset") {
            vec2(v, k, m->offset);
        } else if (k == "floats" || k == "colors" || k == "textures") {
            if (!v.is_object()) {
                bad(k, "an object of named values");
                // Skips this group alone; the remaining keys are still read.
                continue;
            }
            for (auto p = v.begin(); p != v.end(); ++p) {
                // The group and key together, such as "floats._BloodAmount", so a message points
                // at the exact value.
                std::string name = k + "." + p.key();
                if (k == "floats") {
                    float f = 0;
                    // Tested before num so that a bad value never reaches SetFloat; otherwise a 0
                    // would be stored and HasFloat would report the name as set.
                    if (p.value().is_number()) {
                        num(p.value(), name, f);
                        m->SetFloat(p.key(), f);
                    } else {
                        bad(name, "a number");
                    }
                } else if (k == "colors") {
                    Color c;
                    // Through the setter, so "_Color" in this group changes the base colour just
                    // as the top-level "color" does.
                    if (detail::ReadColor(p.value(), c)) m->SetColor(p.key(), c);
                    else bad(name, "a colour");
                } else if (p.value().is_string()) {
                    // "_MainTex" here likewise sets the main texture. A null is reported in this
                    // group, unlike at the top level.
                    m->SetTexture(p.key(), TextureOrChecker(p.value().get<std::string>(), file));
                } else {
                    bad(name, "a texture path");
                }
            }
        } else {
            // A warning and not a failure, so a misspelt key shows in the log while the rest of
            // the material loads.
            Log::Warning("%s: unknown material key '%s' (ignored)", file.c_str(), k.c_str());
        }
    }
    return m;
}

}  // namespace eng
