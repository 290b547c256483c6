/*
 * Finds resources by type and path, makes or loads each one, and remembers hits as well as misses
 * in one process-wide cache. LoadErased tries the cached items, the recorded misses, the
 * registered generators and then the files FindFile locates, and stores the outcome. The functions
 * that touch the cache share one recursive mutex, which stays held while a loader or generator
 * runs: loads from several threads run one after another, while a load nested in another on the
 * same thread still gets through. The roots are filled in on first use unless SetRoots came
 * earlier.
 */
#include "engine/asset/Resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "engine/base/Log.h"

namespace eng {

namespace fs = std::filesystem;

namespace {
struct Cache {
    std::recursive_mutex mutex;  // a loader may load what it depends on
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Resource>> items;
    std::set<std::pair<std::type_index, std::string>> misses;
    std::vector<std::string> missList;
    // The last failures (a bounded window) and how many there were in all.
    std::vector<std::string> failures;
    size_t failureCount = 0;
    void Failed(std::string what) {
        // The count goes on rising after old texts drop out of the window, so marks taken from it
        // keep their meaning.
        failureCount++;
        if (failures.size() >= 256) failures.erase(failures.begin());
        failures.push_back(std::move(what));
    }
    std::vector<std::string> roots;
    bool rootsSet = false;
    std::vector<std::tuple<std::type_index, std::string, std::function<std::shared_ptr<Resource>(const std::string&)>>> generators;
};
Cache& C() {
    static Cache c;
    return c;
}
// The environment folder, when set, comes first and so overrides files of the same name in the two
// built-in folders.
std::vector<std::string> DefaultRoots() {
    std::vector<std::string> r;
    if (const char* env = std::getenv("ROOMLOCK_ASSETS")) r.emplace_back(env);
    r.emplace_back(ROOMLOCK_ASSET_DIR);
    r.emplace_back(ROOMLOCK_GEN_ASSET_DIR);
    return r;
}
}  // namespace

// Cached items and recorded misses stay as they are; ClearCache makes paths resolve again against
// the new roots.
void Resources::SetRoots(std::vector<std::string> roots) {
    std::lock_guard lock(C().mutex);
    C().roots = std::move(roots);
    C().rootsSet = true;
}

const std::vector<std::string>& Resources::Roots() {
    std::lock_guard lock(C().mutex);
    if (!C().rootsSet) {
        C().roots = DefaultRoots();
        C().rootsSet = true;
    }
    return C().roots;
}

// Forgetting the misses lets a path be tried, and logged, again. Generators, roots and the failure
// count stay, and resources still held elsewhere live on.
void Resources::ClearCache() {
    std::lock_guard lock(C().mutex);
    C().items.clear();
    C().misses.clear();
    C().missList.clear();
}

size_t Resources::FailureCount() {
    std::lock_guard lock(C().mutex);
    return C().failureCount;
}

std::vector<std::string> Resources::FailuresSince(size_t mark) {
    std::lock_guard lock(C().mutex);
    auto& c = C();
    // With 300 failures, a mark of 290 gives the last 10; a mark of 10 asks for 290 and is cut to
    // the 256 kept.
    size_t since = mark < c.failureCount ? c.failureCount - mark : 0;
    since = std::min(since, c.failures.size());
    return {c.failures.end() - static_cast<std::ptrdiff_t>(since), c.failures.end()};
}

std::vector<std::string> Resources::Misses() {
    std::lock_guard lock(C().mutex);
    return C().missList;
}

std::optional<std::string> Resources::FindFile(const std::string& path, const std::vector<std::string>& extensions) {
    // A path containing ".." anywhere is refused, even inside a name such as "a..b".
    if (path.empty() || path.find("..") != std::string::npos) return std::nullopt;
    for (const auto& root : Roots())
        for (const auto& ext : extensions) {
            fs::path p = fs::path(root) / (path + ext);
            std::error_code ec;
            if (fs::is_regular_file(p, ec)) return p.string();
        }
    return std::nullopt;
}

std::vector<std::string> Resources::List(const std::string& folder, const std::vector<std::string>& extensions) {
    // The set sorts the paths and merges one that exists under several roots or with several
    // extensions.
    std::set<std::string> out;
    for (const auto& root : Roots()) {
        fs::path dir = fs::path(root) / folder;
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) continue;
        for (auto& e : fs::recursive_directory_iterator(dir, ec)) {
            if (!e.is_regular_file()) continue;
            std::string name = e.path().string();
            for (const auto& ext : extensions)
                if (name.size() > ext.size() && name.compare(name.size() - ext.size(), ext.size(), ext) == 0) {
                    std::string rel = fs::relative(e.path(), root).string();
                    // "Scenes/A.scene" loses the 6 characters of ".scene" and becomes "Scenes/A".
                    out.insert(rel.substr(0, rel.size() - ext.size()));
                }
        }
    }
    return {out.begin(), out.end()};
}

std::optional<std::string> Resources::ReadFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("cannot read '%s'", file.c_str());
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::shared_ptr<Resource> Resources::LoadErased(std::type_index type, const std::string& path,
                                                const std::vector<std::string>& exts, const Loader& loader) {
    auto& c = C();
    auto key = std::make_pair(type, path);
    std::lock_guard lock(c.mutex);
    if (auto it = c.items.find(key); it != c.items.end()) return it->second;
    // A known miss touches no file and logs nothing, but still counts as a failure.
    if (c.misses.count(key)) {
        c.Failed("'" + path + "'");
        return nullptr;
    }
    // The first matching generator that answers non-null wins; a null answer moves on to the next
    // one and finally to files.
    for (auto& [gt, prefix, gen] : c.generators)
        if (gt == type && path.compare(0, prefix.size(), prefix) == 0)
            if (auto made = gen(path)) {
                made->path = path;
                c.items[key] = made;
                return made;
            }
    auto file = FindFile(path, exts);
    std::shared_ptr<Resource> res;
    if (file) res = loader(*file);
    if (!res) {
        // A file that exists but fails to load is recorded as a miss too, so it is not read again
        // on each request.
        c.misses.insert(key);
        c.missList.push_back(path);
        c.Failed(file ? "'" + path + "' from " + *file : "'" + path + "'");
        std::string tried;
        for (auto& e : exts) tried += (tried.empty() ? "" : ", ") + e;
        if (!file)
            Log::Error("resource not found: '%s' (looked for %s under the resource folders)", path.c_str(), tried.c_str());
        else
            Log::Error("resource could not be loaded: '%s' from %s", path.c_str(), file->c_str());
        return nullptr;
    }
    res->path = path;
    c.items[key] = res;
    return res;
}

void Resources::RegisterGeneratorErased(std::type_index type, const std::string& prefix, Loader fn) {
    std::lock_guard lock(C().mutex);
    C().generators.emplace_back(type, prefix, std::move(fn));
}

void Resources::AddErased(std::type_index type, const std::string& path, std::shared_ptr<Resource> res) {
    std::lock_guard lock(C().mutex);
    C().items[{type, path}] = std::move(res);
    // Keeps a path from being both an item and a miss; missList still names it until ClearCache.
    C().misses.erase({type, path});
}

std::shared_ptr<TextAsset> TextAsset::LoadFromFile(const std::string& file) {
    auto data = Resources::ReadFile(file);
    if (!data) return nullptr;
    auto t = std::make_shared<TextAsset>();
    t->text = std::move(*data);
    return t;
}

}  // namespace eng
