#pragma once
// Resources by path: Resources::Load<T>("Prefabs/AudioSource").
//
// A path is relative to the resource roots, without extension; each type lists the file
// extensions it reads. Roots, in order: the authored assets/ folder, then the build's
// generated asset folder. Loaded once and cached (thread-safe: scene loads preload on a
// worker). A miss answers null and logs the path once.
//
// A resource type T derives from Resource and provides:
//   static std::vector<std::string> Extensions();                       // {".json"}
//   static std::shared_ptr<T> LoadFromFile(const std::string& file);      // null + log on failure
// Types made in code (built-in meshes) can be put in the cache with Resources::Add.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/asset/Resource.h"

namespace eng {

class Resources {
public:
    template <class T>
    static std::shared_ptr<T> Load(const std::string& path) {
        auto r = LoadErased(typeid(T), path, T::Extensions(),
                            [](const std::string& file) -> std::shared_ptr<Resource> { return T::LoadFromFile(file); });
        return std::static_pointer_cast<T>(r);
    }
    // Loads without logging a miss (for optional content).
    template <class T>
    static std::shared_ptr<T> TryLoad(const std::string& path) {
        if (!FindFile(path, T::Extensions())) return nullptr;
        return Load<T>(path);
    }
    // Resources made in code for every path under a prefix ("Builtin/Cube"); tried before files.
    template <class T>
    static void RegisterGenerator(const std::string& prefix, std::function<std::shared_ptr<T>(const std::string& path)> fn) {
        RegisterGeneratorErased(typeid(T), prefix, [fn](const std::string& p) -> std::shared_ptr<Resource> { return fn(p); });
    }
    template <class T>
    static void Add(const std::string& path, std::shared_ptr<T> res) {
        res->path = path;
        AddErased(typeid(T), path, std::move(res));
    }

    // The full file name for a resource path, trying each root and extension in order.
    static std::optional<std::string> FindFile(const std::string& path, const std::vector<std::string>& extensions);
    // Every resource path (without extension) under a folder, e.g. List("Scenes", {".scene"}).
    static std::vector<std::string> List(const std::string& folder, const std::vector<std::string>& extensions);

    static void SetRoots(std::vector<std::string> roots);
    static const std::vector<std::string>& Roots();
    static void ClearCache();
    // Paths that were asked for and not found (each reported once).
    static std::vector<std::string> Misses();
    // Every load that answered null, missing or damaged, counted each time it is asked for (never
    // cleared): a caller marks the count and later asks what failed since, e.g. while a level
    // loads. Each entry is "'path'" or "'path' from FILE".
    static size_t FailureCount();
    static std::vector<std::string> FailuresSince(size_t mark);

    // Reads a whole file; empty optional (and a log line) when it cannot be read.
    static std::optional<std::string> ReadFile(const std::string& file);

private:
    using Loader = std::function<std::shared_ptr<Resource>(const std::string&)>;
    static std::shared_ptr<Resource> LoadErased(std::type_index type, const std::string& path,
                                                const std::vector<std::string>& exts, const Loader& loader);
    static void RegisterGeneratorErased(std::type_index type, const std::string& prefix, Loader fn);
    static void AddErased(std::type_index type, const std::string& path, std::shared_ptr<Resource> res);
};

// Plain text (tables, descriptions).
class TextAsset : public Resource {
public:
    std::string text;
    static std::vector<std::string> Extensions() { return {".json", ".txt", ".csv"}; }
    static std::shared_ptr<TextAsset> LoadFromFile(const std::string& file);
};

}  // namespace eng
