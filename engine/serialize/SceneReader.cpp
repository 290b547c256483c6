/*
 * Turns scene and prefab JSON into live objects in two stages. Loading parses the text, replaces
 * prefab instances by merged copies of their trees and preloads the resources that fields name,
 * touching no game object. Building then walks the finished tree, creates each object with its
 * components and children, and runs the deferred steps once the whole tree stands. A ReadContext
 * travels through the build and carries the file, the scene, the current holder and field for
 * messages, the error count and the deferred steps. Expansion has to come first, because the
 * builder does not look at "prefab" or "overrides" keys.
 */
#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/serialize/FieldIO.h"
#include "engine/serialize/Prefab.h"

namespace eng {

// ---------------------------------------------------------------- contexts and helpers

void ReadContext::Error(const std::string& what) {
    // The count is what BuildScene returns. With component type "Gate" and field "speed" the
    // message gets the prefix "Gate.speed: "; without a component type the field name is dropped
    // as well.
    errors++;
    std::string where = holder ? holder->transform()->GetPath() : std::string("?");
    std::string field = componentType.empty() ? "" : (componentType + (fieldName.empty() ? "" : "." + fieldName) + ": ");
    Log::Error("%s: %s: %s%s", file.c_str(), where.c_str(), field.c_str(), what.c_str());
}

// An empty path or "." answers `from` itself, even when that is null. A path with a leading "/"
// needs no holder: it is tried in the context's own scene first and then in the loaded scenes, and
// the first match wins. A relative path without a holder finds nothing.
GameObject* ReadContext::ResolvePath(GameObject* from, const std::string& path) const {
    if (path.empty() || path == ".") return from;
    if (path[0] == '/') {
        std::string rest = path.substr(1);
        if (scene)
            if (GameObject* o = scene->FindByPath(rest)) return o;
        for (Scene* s : World::Get().LoadedScenes())
            if (GameObject* o = s->FindByPath(rest)) return o;
        return nullptr;
    }
    if (!from) return nullptr;
    Transform* t = from->transform()->Find(path);
    return t ? t->gameObject : nullptr;
}

namespace detail {
// Accepts an array of 3 or 4 numbers, taken as they are, or "#RRGGBB" / "#RRGGBBAA". Alpha is 1
// when left out. c is written only on success, so a caller's default survives a refused value.
bool ReadColor(const Json& j, Color& c) {
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        for (auto& e : j)
            if (!e.is_number()) return false;
        c = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f};
        return true;
    }
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (s.size() != 7 && s.size() != 9) return false;
        if (s[0] != '#') return false;
        unsigned v[4] = {0, 0, 0, 255};
        // 7 characters give 3 pairs and 9 give 4. "#ff8000" reads ff, 80 and 00 at offsets 1, 3
        // and 5, which is 255, 128, 0 and so about (1, 0.5, 0) with the preset alpha of 255.
        for (size_t i = 0; i < (s.size() - 1) / 2; i++) {
            try {
                v[i] = static_cast<unsigned>(std::stoul(s.substr(1 + i * 2, 2), nullptr, 16));
            } catch (...) {
                return false;
            }
        }
        c = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
        return true;
    }
    return false;
}
std::string JsonTypeName(const Json& j) { return j.type_name(); }
}  // namespace detail

// parse throws before the assignment happens, so `out` keeps its old value on failure. parse_error
// has to be caught ahead of its base class, because only it carries the byte position that line
// and column come from.
bool ParseJson(const std::string& text, const std::string& file, Json& out, std::string* error) {
    try {
        out = Json::parse(text);
        return true;
    } catch (const Json::parse_error& e) {
        size_t byte = e.byte > 0 ? e.byte - 1 : 0;
        int line = 1, col = 1;
        for (size_t i = 0; i < byte && i < text.size(); i++) {
            if (text[i] == '\n') {
                line++;
                col = 1;
            } else {
                col++;
            }
        }
        std::string why = e.what();
        // Cuts the library's bracketed exception id off the front. The id spells parse_error with
        // an underscore, so the search does not stop inside it.
        if (auto p = why.find("parse error"); p != std::string::npos) why = why.substr(p);
        std::string message = file + ":" + std::to_string(line) + ":" + std::to_string(col) + ": malformed JSON: " + why;
        if (error)
            *error = std::move(message);
        else
            Log::Error("%s", message.c_str());
        return false;
    } catch (const Json::exception& e) {
        // Not a syntax fault but still unreadable: a number beyond a double's range (1e400).
        std::string message = file + ": malformed JSON: " + e.what();
        if (error)
            *error = std::move(message);
        else
            Log::Error("%s", message.c_str());
        return false;
    }
}

// ---------------------------------------------------------------- expansion of prefab instances

namespace {

// A text member of an object, or `otherwise` when the node is no object or the member is absent
// or of another type (json's value() would throw on "name": 5).
std::string TextOf(const Json& node, const char* key, const std::string& otherwise = std::string()) {
    if (!node.is_object()) return otherwise;
    auto it = node.find(key);
    return it != node.end() && it->is_string() ? it->get<std::string>() : otherwise;
}

void MergeNode(Json& base, const Json& over, const std::string& file, const std::string& where);

// Follows child names down from node and takes the first child of each name. Empty parts are
// skipped, so "a//b" equals "a/b" and an empty path answers node itself. The pointer leads into
// the tree and holds only until a children array on the way changes.
Json* FindChildNode(Json& node, const std::string& path) {
    Json* cur = &node;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!part.empty()) {
            if (!cur->contains("children") || !(*cur)["children"].is_array()) return nullptr;
            Json* next = nullptr;
            for (auto& ch : (*cur)["children"])
                if (TextOf(ch, "name") == part) {
                    next = &ch;
                    break;
                }
            if (!next) return nullptr;
            cur = next;
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return cur;
}

// Lays the keys of `over` onto base by kind: components merge by type, children are appended,
// "overrides" recurse into the named descendants, and other keys replace the old value whole. The
// json object iterates its keys in sorted order, so "children" is handled before "overrides", and
// an override path can therefore reach a child that the same instance adds.
void MergeNode(Json& base, const Json& over, const std::string& file, const std::string& where) {
    if (!over.is_object() || !base.is_object()) {
        Log::Error("%s: %s: an override must be an object of fields", file.c_str(), where.c_str());
        return;
    }
    for (auto it = over.begin(); it != over.end(); ++it) {
        const std::string& k = it.key();
        // Copied over, this key would make ExpandChildren take the finished node for an instance
        // and expand it again.
        if (k == "prefab") continue;
        if (k == "components") {
            if (!it->is_array()) continue;
            // Indexing creates a null member when the key is absent; the next line turns that into
            // an array.
            Json& comps = base["components"];
            if (!comps.is_array()) comps = Json::array();
            for (auto& oc : *it) {
                if (!oc.is_object()) {
                    comps.push_back(oc);  // reported where the components are built
                    continue;
                }
                std::string type = TextOf(oc, "type");
                Json* target = nullptr;
                // The search also sees entries added earlier in this loop, so two override entries
                // of one new type end up as a single component with the later fields on top.
                for (auto& bc : comps)
                    if (bc.is_object() && TextOf(bc, "type") == type) {
                        target = &bc;
                        break;
                    }
                if (!target) {
                    comps.push_back(oc);
                } else {
                    // Merging stops at field level: an array or object given as a field's value
                    // replaces the old one entirely.
                    for (auto f = oc.begin(); f != oc.end(); ++f) (*target)[f.key()] = f.value();
                }
            }
        } else if (k == "children") {
            Json& ch = base["children"];
            if (!ch.is_array()) ch = Json::array();
            for (auto& c : *it) ch.push_back(c);
        } else if (k == "overrides") {
            if (!it->is_object()) continue;
            for (auto o = it->begin(); o != it->end(); ++o) {
                Json* child = FindChildNode(base, o.key());
                if (!child) {
                    Log::Error("%s: %s: override of '%s': the prefab has no such child", file.c_str(), where.c_str(),
                               o.key().c_str());
                    continue;
                }
                MergeNode(*child, o.value(), file, where + "/" + o.key());
            }
        } else {
            base[k] = it.value();
        }
    }
}

bool Expand(Json& node, const std::string& file, int depth, const std::string& parentPath);

// The scene path of a node for messages: the parent's path and the node's name (for a prefab
// instance without one, the prefab's).
std::string NodePath(const Json& node, const std::string& parentPath) {
    std::string name;
    if (node.is_object()) {
        if (auto it = node.find("name"); it != node.end() && it->is_string()) name = it->get<std::string>();
        else if (auto p = node.find("prefab"); p != node.end() && p->is_string()) {
            name = p->get<std::string>();
            // "Prefabs/Door" gives "Door". Without a slash rfind answers npos, and adding 1 wraps
            // to 0, so the whole name stays.
            name = name.substr(name.rfind('/') + 1);
        }
    }
    if (name.empty()) name = "?";
    return parentPath.empty() ? name : parentPath + "/" + name;
}

// Expands the prefab instances anywhere below node (its own tree is otherwise plain).
bool ExpandChildren(Json& node, const std::string& file, int depth, const std::string& where) {
    if (!node.contains("children") || !node["children"].is_array()) return true;
    Json kept = Json::array();
    for (auto& ch : node["children"]) {
        bool ok = ch.is_object() && ch.contains("prefab") ? Expand(ch, file, depth + 1, where)
                                                          : ExpandChildren(ch, file, depth + 1, NodePath(ch, where));
        // An instance that fails to expand is dropped here, and its siblings stay.
        if (ok) kept.push_back(std::move(ch));
    }
    node["children"] = std::move(kept);
    return true;
}

// Replaces every {"prefab": ...} node by the prefab's (already expanded) tree with overrides.
bool Expand(Json& node, const std::string& file, int depth, const std::string& parentPath) {
    if (!node.is_object()) {
        Log::Error("%s: %s: an object node must be a JSON object", file.c_str(), parentPath.empty() ? "/" : parentPath.c_str());
        return false;
    }
    const std::string where = NodePath(node, parentPath);
    if (depth > 32) {
        Log::Error("%s: %s: prefabs nest more than 32 deep (a prefab that contains itself?)", file.c_str(), where.c_str());
        return false;
    }
    if (node.contains("prefab")) {
        std::string path = node["prefab"].is_string() ? node["prefab"].get<std::string>() : "";
        auto prefab = Resources::Load<Prefab>(path);
        if (!prefab) {
            Log::Error("%s: %s: prefab '%s' is missing; the instance is left out", file.c_str(), where.c_str(), path.c_str());
            return false;
        }
        // A copy, since the loaded prefab is shared and its tree must stay unchanged for other
        // instances.
        Json merged = prefab->root();
        Json over = node;
        // Children added by the instance are expanded on their own.
        if (over.contains("children")) {
            // Done before the merge, so MergeNode appends finished trees, and the ones that failed
            // are already left out.
            Json extra = Json::array();
            for (auto& ch : over["children"])
                if (Expand(ch, file, depth + 1, where)) extra.push_back(ch);
            over["children"] = extra;
        }
        MergeNode(merged, over, file, where);
        node = std::move(merged);
        // Children that path overrides added may be prefab instances themselves.
        return ExpandChildren(node, file, depth, where);
    }
    if (node.contains("children") && node["children"].is_array()) {
        // A child that fails has logged its reason and is left out; the node itself still counts
        // as expanded.
        Json kept = Json::array();
        for (auto& ch : node["children"])
            if (Expand(ch, file, depth + 1, where)) kept.push_back(std::move(ch));
        node["children"] = std::move(kept);
    }
    return true;
}

// Walks the expanded tree and runs the preload hook of the fields that have one. Unknown types and
// fields are passed over in silence here, because BuildComponents reports them when the tree is
// built.
void PreloadNode(const Json& node, PreloadContext& ctx) {
    if (auto it = node.find("components"); it != node.end() && it->is_array())
        for (auto& c : *it) {
            const ComponentTypeInfo* type = ComponentRegistry::Find(TextOf(c, "type"));
            if (!type || !c.is_object()) continue;
            for (auto f = c.begin(); f != c.end(); ++f)
                if (const FieldInfo* fi = ComponentRegistry::FindField(*type, f.key()); fi && fi->preload)
                    fi->preload(f.value(), ctx);
        }
    if (auto it = node.find("children"); it != node.end() && it->is_array())
        for (auto& ch : *it) PreloadNode(ch, ctx);
}

// ---------------------------------------------------------------- building

void ReadTransform(GameObject* go, const Json& node, ReadContext& ctx) {
    Transform* t = go->transform();
    // Labels errors as "Transform.position" and so on. Both names are cleared at the end, so that
    // later messages do not carry them. A key that is absent leaves that part of the transform as
    // it was created.
    ctx.componentType = "Transform";
    if (auto it = node.find("position"); it != node.end()) {
        ctx.fieldName = "position";
        Vec3 p{0};
        FieldIO<Vec3>::Read(p, *it, ctx);
        t->SetLocalPosition(p);
    }
    if (auto it = node.find("rotation"); it != node.end()) {
        ctx.fieldName = "rotation";
        Quat q{1, 0, 0, 0};
        FieldIO<Quat>::Read(q, *it, ctx);
        t->SetLocalRotation(q);
    }
    if (auto it = node.find("scale"); it != node.end()) {
        ctx.fieldName = "scale";
        Vec3 s{1};
        // A single number scales evenly: 2 becomes (2, 2, 2).
        if (it->is_number())
            s = Vec3(it->get<float>());
        else
            FieldIO<Vec3>::Read(s, *it, ctx);
        t->SetLocalScale(s);
    }
    ctx.componentType.clear();
    ctx.fieldName.clear();
}

GameObject* BuildNode(const Json& node, Transform* parent, ReadContext& ctx);

void BuildComponents(GameObject* go, const Json& node, ReadContext& ctx) {
    auto it = node.find("components");
    if (it == node.end()) return;
    if (!it->is_array()) {
        ctx.holder = go;
        ctx.Error("\"components\" must be an array");
        return;
    }
    for (auto& cj : *it) {
        // Set afresh for each entry, so an error names this object and not the type or field of
        // the entry before.
        ctx.holder = go;
        ctx.componentType.clear();
        ctx.fieldName.clear();
        std::string type = TextOf(cj, "type");
        const ComponentTypeInfo* info = ComponentRegistry::Find(type);
        if (!info) {
            ctx.Error("unknown component type '" + type + "' (skipped)");
            continue;
        }
        Component* c = nullptr;
        // The object already has its transform, so such an entry sets fields on that one and
        // attaches nothing.
        if (type == "Transform") {
            c = go->transform();
        } else {
            auto made = ComponentRegistry::Create(type);
            c = go->AttachComponent(std::move(made));
        }
        ctx.componentType = type;
        // Fields are applied in sorted key order, not in the order of the file, so a field must
        // not count on one written above it. An unknown field is reported and the rest are still
        // read.
        for (auto f = cj.begin(); f != cj.end(); ++f) {
            if (f.key() == "type") continue;
            ctx.fieldName = f.key();
            if (f.key() == "enabled") {
                if (f->is_boolean()) c->SetEnabled(f->get<bool>());
                continue;
            }
            const FieldInfo* fi = ComponentRegistry::FindField(*info, f.key());
            if (!fi) {
                ctx.Error("unknown field (ignored)");
                continue;
            }
            ctx.holder = go;
            fi->read(*c, f.value(), ctx);
        }
    }
    ctx.componentType.clear();
    ctx.fieldName.clear();
}

// Creates the object first, then its transform, components and children, so a child finds its
// parent already set up. Objects later in the file do not exist yet at this point, which is why
// ReadContext has deferred steps.
GameObject* BuildNode(const Json& node, Transform* parent, ReadContext& ctx) {
    std::string name = TextOf(node, "name", "GameObject");
    if (node.is_object() && node.contains("name") && !node["name"].is_string()) ctx.Error("\"name\" must be a text");
    GameObject* go = GameObject::Create(name, parent);
    ctx.holder = go;
    if (auto it = node.find("active"); it != node.end() && it->is_boolean()) go->SetActive(it->get<bool>());
    // Kept within 0 to 31: 40 becomes 31 and -1 becomes 0. A value that is not an integer leaves
    // the default.
    if (auto it = node.find("layer"); it != node.end() && it->is_number_integer()) go->layer = std::clamp(it->get<int>(), 0, 31);
    if (auto it = node.find("tag"); it != node.end() && it->is_string()) go->tag = it->get<std::string>();
    ReadTransform(go, node, ctx);
    BuildComponents(go, node, ctx);
    if (auto it = node.find("children"); it != node.end() && it->is_array())
        for (auto& ch : *it) {
            if (!ch.is_object()) continue;
            BuildNode(ch, go->transform(), ctx);
        }
    return go;
}

void ResolveDeferred(ReadContext& ctx) {
    // Index-based: resolving may not add more, but keep it safe.
    for (size_t i = 0; i < ctx.deferred.size(); i++) ctx.deferred[i]();
    ctx.deferred.clear();
}

}  // namespace

// ---------------------------------------------------------------- resources

Prefab::Prefab() : root_(std::make_shared<Json>()) {}
// A default Json is null, and looping over null runs zero times, so an asset that was never loaded
// builds nothing.
SceneAsset::SceneAsset() : objects_(std::make_shared<Json>()) {}

// Answers null when the file cannot be read or parsed, or when the root itself fails to expand; a
// faulty child only goes missing. Preloading follows expansion so that it also sees the resources
// named by nested prefabs and overrides.
std::shared_ptr<Prefab> Prefab::LoadFromFile(const std::string& file) {
    auto text = Resources::ReadFile(file);
    if (!text) return nullptr;
    auto p = std::make_shared<Prefab>();
    p->file = file;
    if (!ParseJson(*text, file, *p->root_)) return nullptr;
    if (!Expand(*p->root_, file, 0, "")) return nullptr;
    PreloadContext pc{file};
    PreloadNode(*p->root_, pc);
    return p;
}

std::shared_ptr<SceneAsset> SceneAsset::LoadFromFile(const std::string& file) {
    auto text = Resources::ReadFile(file);
    if (!text) return nullptr;
    auto s = std::make_shared<SceneAsset>();
    s->file = file;
    Json j;
    if (!ParseJson(*text, file, j)) return nullptr;
    if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array()) {
        Log::Error("%s:1:1: a scene file must be an object with an \"objects\" array", file.c_str());
        return nullptr;
    }
    *s->objects_ = Json::array();
    // Unlike a prefab, a scene survives a root that fails: that node is left out and the others
    // load.
    for (auto& node : j["objects"])
        if (Expand(node, file, 0, "")) s->objects_->push_back(std::move(node));
    PreloadContext pc{file};
    for (auto& node : *s->objects_) PreloadNode(node, pc);
    return s;
}

GameObject* InstantiateJson(const Json& nodeIn, Transform* parent, const std::string& file) {
    // Expand rewrites the tree in place, so it works on a copy. It also runs before
    // BeginConstruction, so the early return leaves no construction open.
    Json node = nodeIn;
    if (!Expand(node, file, 0, "")) return nullptr;
    ReadContext ctx;
    ctx.file = file;
    ctx.scene = parent ? parent->gameObject->GetScene() : World::Get().ActiveScene();
    World::Get().BeginConstruction();
    GameObject* root = BuildNode(node, parent, ctx);
    ResolveDeferred(ctx);
    World::Get().EndConstruction({root});
    return root;
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
    ReadContext ctx;
    ctx.file = prefab.file;
    ctx.scene = parent ? parent->gameObject->GetScene() : World::Get().ActiveScene();
    World::Get().BeginConstruction();
    GameObject* root = BuildNode(prefab.root(), parent, ctx);
    // Runs before EndConstruction receives the root, so the deferred steps are complete by then.
    // The root needs no Expand, because LoadFromFile has done it.
    ResolveDeferred(ctx);
    World::Get().EndConstruction({root});
    return root;
}

int BuildScene(const SceneAsset& asset, Scene* scene) {
    ReadContext ctx;
    ctx.file = asset.file;
    ctx.scene = scene;
    World::Get().BeginConstruction();
    std::vector<GameObject*> roots;
    // One context serves all roots and its deferred steps wait until the last is built, so the
    // first root can refer to objects under the last. The count returned covers building and
    // resolving, not what was logged while the asset was loaded.
    for (auto& node : asset.objects()) roots.push_back(BuildNode(node, nullptr, ctx));
    ResolveDeferred(ctx);
    World::Get().EndConstruction(roots);
    return ctx.errors;
}

}  // namespace eng
