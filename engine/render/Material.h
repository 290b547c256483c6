#pragma once
// Material: which shader draws a surface and the values it reads. Files are ".mat" JSON:
//
//   {"shader": "lit",                 // "lit" (default), "unlit" or "reveal"
//    "color": "#d8c8a8",              // base colour (sRGB), multiplies the texture
//    "texture": "Textures/wood",      // resource path; a missing one draws a checker
//    "emissive": [0, 0, 0],  "roughness": 0.8,  "metallic": 0,
//    "transparent": false,  "doubleSided": false,
//    "blend": "alpha",                // transparent ones: "alpha" or "additive" (glows, flames)
//    "tiling": [1, 1],  "offset": [0, 0],
//    "floats": {"_BloodAmount": 0},  "colors": {"_RevealColor": [0.6, 0, 0, 1]},
//    "textures": {"_RevealTex": "Textures/marks"}}
//
// Named properties reach the shader as uniforms of the same name. "_Color", "_EmissionColor"
// and "_MainTex" name the base colour, emission and main texture. The "reveal" shader shows
// `_RevealTex` (tinted by `_RevealColor`) in proportion to `_BloodAmount`, 0 → 1.
//
// A material loaded by path is shared by everything that names it; MeshRenderer::material()
// gives a renderer its own copy before the first change, so that tinting one object never
// tints the others that share the file.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/asset/Resource.h"
#include "engine/math/Math.h"

namespace eng {

class Texture;
struct ModelMaterial;

class Material : public Resource {
public:
    std::string shader = "lit";
    Color color{1, 1, 1, 1};
    std::shared_ptr<Texture> mainTexture;  // null: white
    Color emissive{0, 0, 0, 1};
    float roughness = 0.8f;  // 0 glossy … 1 matte
    float metallic = 0;
    bool transparent = false;  // blended, drawn back to front after the opaque ones
    bool additive = false;     // blended ones add their light instead of covering ("blend": "additive")
    bool doubleSided = false;
    Vec2 tiling{1, 1};
    Vec2 offset{0, 0};

    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name, float fallback = 0) const;
    bool HasFloat(const std::string& name) const;
    void SetColor(const std::string& name, Color value);
    Color GetColor(const std::string& name, Color fallback = Color::White()) const;
    void SetTexture(const std::string& name, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> GetTexture(const std::string& name) const;

    const std::map<std::string, float>& floats() const { return floats_; }
    const std::map<std::string, Color>& colors() const { return colors_; }
    const std::map<std::string, std::shared_ptr<Texture>>& textures() const { return textures_; }

    // A copy with its own values (shares textures).
    std::shared_ptr<Material> Clone() const;
    // The material a model's own table describes (texture loaded by path, checker if missing).
    static std::shared_ptr<Material> FromModelMaterial(const ModelMaterial& m);

    static std::vector<std::string> Extensions() { return {".mat"}; }
    static std::shared_ptr<Material> LoadFromFile(const std::string& file);
    // Reads the JSON text of a material; errors name `fileForMessages`. Null when it is not
    // JSON; bad or unknown values are logged and left at their defaults.
    static std::shared_ptr<Material> FromJson(const std::string& text, const std::string& fileForMessages);

private:
    std::map<std::string, float> floats_;
    std::map<std::string, Color> colors_;
    std::map<std::string, std::shared_ptr<Texture>> textures_;
};

}  // namespace eng
