// icons: every prop's model rendered at 256×256 with a three-point light on a transparent
// background, then packed into the sprite atlas "PropIcons" (Atlases/PropIcons.png and
// .atlas.json, the packed format SpriteAtlas reads).
//
//   icons --index build/assets/Models/Props/index.json --out build/assets --pngs build/icons
//         [--size 256] [--stamp file]
//
// The index (written by propgen) lists each sprite's model and the view its description asks for.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/asset/Resources.h"
#include "engine/base/Log.h"
#include "engine/render/Model.h"
#include "tools/icons/SoftRenderer.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

std::string ReadAll(const fs::path& file, bool& ok) {
    std::ifstream in(file, std::ios::binary);
    ok = bool(in);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

int main(int argc, char** argv) {
    std::string indexFile, outDir, pngDir, stamp;
    int size = 256;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
        if (a == "--index") indexFile = value();
        else if (a == "--out") outDir = value();
        else if (a == "--pngs") pngDir = value();
        else if (a == "--size") size = std::clamp(std::atoi(value().c_str()), 16, 1024);
        else if (a == "--stamp") stamp = value();
        else {
            std::fprintf(stderr, "icons: unknown argument %s\n", a.c_str());
            return 2;
        }
    }
    if (indexFile.empty() || outDir.empty()) {
        std::fprintf(stderr, "usage: icons --index FILE --out DIR [--pngs DIR] [--size N] [--stamp FILE]\n");
        return 2;
    }
    eng::Log::SetEnabled(true);
    bool ok = false;
    json index = json::parse(ReadAll(indexFile, ok), nullptr, false);
    if (!ok || !index.is_array()) {
        std::fprintf(stderr, "icons: %s is not a prop index\n", indexFile.c_str());
        return 1;
    }
    const int n = int(index.size());
    const int pad = 2;  // keeps neighbours out of each other's filtering
    const int cell = size + pad * 2;
    const int columns = std::max(1, int(std::ceil(std::sqrt(double(n)))));
    const int rows = std::max(1, (n + columns - 1) / columns);
    tools::Image atlas;
    atlas.Resize(columns * cell, rows * cell);
    json sprites = json::array();
    int problems = 0;
    for (int k = 0; k < n; ++k) {
        const json& e = index[size_t(k)];
        std::string name = e.value("name", ""), path = e.value("path", "");
        auto model = eng::Resources::Load<eng::Model>(path);
        if (!model) {
            std::fprintf(stderr, "icons: %s: no model %s\n", name.c_str(), path.c_str());
            problems++;
            continue;
        }
        tools::ViewSpec view;
        view.size = size;
        json v = e.value("view", json::object());
        view.yawDegrees = v.value("yaw", view.yawDegrees);
        view.pitchDegrees = v.value("pitch", view.pitchDegrees);
        view.margin = v.value("margin", view.margin);
        view.rollDegrees = v.value("roll", view.rollDegrees);
        tools::Image icon = tools::RenderFramed({{model, eng::Mat4(1), ""}}, view);
        if (!pngDir.empty()) {
            std::error_code ec;
            fs::create_directories(pngDir, ec);
            tools::WritePng((fs::path(pngDir) / (name + ".png")).string(), icon);
        }
        int x0 = (k % columns) * cell + pad, y0 = (k / columns) * cell + pad;
        for (int y = 0; y < size; ++y)
            std::copy_n(&icon.rgba[size_t(y) * size_t(size) * 4], size_t(size) * 4,
                        &atlas.rgba[(size_t(y0 + y) * size_t(atlas.width) + size_t(x0)) * 4]);
        sprites.push_back({{"name", name}, {"rect", {x0, y0, size, size}}});
    }
    std::error_code ec;
    fs::create_directories(fs::path(outDir) / "Atlases", ec);
    fs::path png = fs::path(outDir) / "Atlases" / "PropIcons.png";
    if (!tools::WritePng(png.string(), atlas)) {
        std::fprintf(stderr, "icons: cannot write %s\n", png.c_str());
        return 1;
    }
    json desc = {{"texture", "PropIcons.png"}, {"width", atlas.width}, {"height", atlas.height}, {"sprites", sprites}};
    std::ofstream(fs::path(outDir) / "Atlases" / "PropIcons.atlas.json") << desc.dump(1) << "\n";
    std::printf("icons: %zu sprites in a %dx%d atlas, %d problem(s)\n", sprites.size(), atlas.width, atlas.height, problems);
    if (problems) return 1;
    if (!stamp.empty()) std::ofstream(stamp) << "ok\n";
    return 0;
}
