#pragma once
// File output shared by the asset generators: a file is rewritten only when its bytes change (so
// the build does not redo what depends on it), and what an earlier run left behind is removed.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace tools {

inline std::string ReadAll(const std::filesystem::path& file, bool& ok) {
    std::ifstream in(file, std::ios::binary);
    ok = bool(in);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Everything this run wrote (or found unchanged): the rest of our folders is stale.
inline std::set<std::string> g_written;

inline bool WriteIfChanged(const std::filesystem::path& file, const std::string& bytes) {
    namespace fs = std::filesystem;
    g_written.insert(fs::absolute(file).lexically_normal().string());
    bool ok = false;
    if (fs::exists(file) && ReadAll(file, ok) == bytes && ok) return true;
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary);
    out << bytes;
    return bool(out);
}

// Removes files of an earlier run that this run no longer makes (a renamed model, a dropped
// texture), so that nothing stale is ever loaded. Only files with the given extensions.
inline void Prune(const std::filesystem::path& dir, bool recursive, const std::vector<std::string>& extensions) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return;
    std::vector<fs::path> stale;
    auto consider = [&](const fs::directory_entry& e) {
        if (!e.is_regular_file()) return;
        std::string ext = e.path().extension().string();
        if (std::find(extensions.begin(), extensions.end(), ext) == extensions.end()) return;
        if (!g_written.count(fs::absolute(e.path()).lexically_normal().string())) stale.push_back(e.path());
    };
    if (recursive)
        for (auto& e : fs::recursive_directory_iterator(dir, ec)) consider(e);
    else
        for (auto& e : fs::directory_iterator(dir, ec)) consider(e);
    for (auto& f : stale) fs::remove(f, ec);
}

}  // namespace tools
