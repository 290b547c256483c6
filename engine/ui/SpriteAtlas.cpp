/*
 * Builds a map of named sprites that all share one atlas texture. LoadFromFile reads the
 * description, loads the picture it names and passes the same text to FromJson, which parses it
 * again and fills the map. The map is not changed after FromJson returns, so lookups read it
 * without a lock; only the record of missed names needs one.
 */
#include "engine/ui/SpriteAtlas.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/asset/Resources.h"
#include "engine/base/Log.h"
#include "engine/render/Texture.h"
#include "engine/serialize/Prefab.h"
#include "engine/ui/Sprite.h"

namespace eng {

std::shared_ptr<Sprite> SpriteAtlas::GetSprite(const std::string& name) const {
    if (auto it = sprites_.find(name); it != sprites_.end()) return it->second;
    // The const lookup writes missed_, so concurrent misses take turns here. insert reports true
    // just the first time a name goes in, which gives one log line per name.
    std::lock_guard lock(missMutex_);
    if (missed_.insert(name).second)
        Log::Error("sprite atlas '%s' has no sprite '%s'", path.c_str(), name.c_str());
    return nullptr;
}

std::vector<std::string> SpriteAtlas::SpriteNames() const {
    std::vector<std::string> out;
    for (auto& [n, s] : sprites_) out.push_back(n);
    return out;
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::FromJson(const std::string& text, std::shared_ptr<Texture> texture,
                                                   const std::string& file) {
    nlohmann::json j;
    if (!ParseJson(text, file, j)) return nullptr;
    if (!j.is_object() || !j.contains("sprites") || !j["sprites"].is_array()) {
        Log::Error("%s: a packed atlas needs a \"sprites\" array", file.c_str());
        return nullptr;
    }
    auto atlas = std::make_shared<SpriteAtlas>();
    // A null texture is replaced here, before the loop, because each sprite copies this pointer.
    atlas->texture = texture ? texture : Texture::Checker();
    auto num4 = [](const nlohmann::json& a, Vec4& out) {
        if (!a.is_array() || a.size() != 4) return false;
        for (int i = 0; i < 4; i++) {
            if (!a[i].is_number()) return false;
            out[i] = a[i].get<float>();
        }
        return true;
    };
    // A bad entry is dropped alone and the rest still load; of two entries with one name, the
    // later replaces the earlier.
    for (auto& e : j["sprites"]) {
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string()) {
            Log::Error("%s: a sprite entry without a name (skipped)", file.c_str());
            continue;
        }
        auto s = std::make_shared<Sprite>();
        s->name = e["name"].get<std::string>();
        s->texture = atlas->texture;
        if (!e.contains("rect") || !num4(e["rect"], s->rect)) {
            Log::Error("%s: sprite '%s' has no rect [x, y, w, h] (skipped)", file.c_str(), s->name.c_str());
            continue;
        }
        if (e.contains("border") && !num4(e["border"], s->border))
            Log::Error("%s: sprite '%s' has a bad border (ignored)", file.c_str(), s->name.c_str());
        atlas->sprites_[s->name] = s;
    }
    return atlas;
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::LoadFromFile(const std::string& file) {
    auto text = Resources::ReadFile(file);
    if (!text) return nullptr;
    nlohmann::json j;
    if (!ParseJson(*text, file, j)) return nullptr;
    std::string textureName = j.is_object() && j.contains("texture") && j["texture"].is_string() ? j["texture"].get<std::string>() : "";
    std::shared_ptr<Texture> texture;
    if (!textureName.empty()) {
        // The picture sits beside the description; a bare file name only, never a path.
        std::filesystem::path name(textureName);
        // ".." has no parent path, so it needs its own test; "sub/a.png" has one and is refused.
        // The atlas still loads then, with the replacement texture.
        if (name.has_parent_path() || textureName == ".." ) {
            Log::Error("%s: \"texture\" must be a file name beside the description", file.c_str());
        } else {
            auto pic = std::filesystem::path(file).parent_path() / name;
            texture = Texture::LoadFromFile(pic.string());
            if (!texture) Log::Error("%s: cannot load its picture '%s'", file.c_str(), pic.string().c_str());
        }
    }
    // Smaller mip levels would blend neighbouring sprites at their edges.
    if (texture) texture->mipmaps = false;
    return FromJson(*text, texture, file);
}

}  // namespace eng
