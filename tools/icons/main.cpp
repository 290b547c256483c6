// icons: every prop's model rendered at 256×256 with a three-point light on a transparent
// background (the engine's renderer on a hidden GL context; the software rasteriser where
// there is none), written as PNGs, and the description of the atlas "PropIcons" that
// atlaspack packs from them.
//
//   icons --index build/assets/Models/Props/index.json --out build/assets --pngs build/icons
//         --atlas build/icons/PropIcons.atlas [--size 256] [--renderer auto|gl|soft] [--stamp file]
//
// The atlas takes each icon without its empty border (Icons/Props/<sprite>, 220×220 of the
// 256×256 render, where the frame's margin leaves only transparent pixels): up to 81 icons fit
// one 2048×2048 page, the largest texture every GLES 3 device takes.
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
#include "tools/common/FileOut.h"
#include "tools/icons/GlIcons.h"
#include "tools/icons/SoftRenderer.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using tools::ReadAll;

}  // namespace

int main(int argc, char** argv) {
    std::string indexFile, outDir, pngDir, atlasFile, stamp;
    int size = 256;
    tools::IconRenderer renderer = tools::IconRenderer::Auto;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
        if (a == "--index") indexFile = value();
        else if (a == "--out") outDir = value();
        else if (a == "--pngs") pngDir = value();
        else if (a == "--size") size = std::clamp(std::atoi(value().c_str()), 16, 1024);
        else if (a == "--stamp") stamp = value();
        else if (a == "--atlas") atlasFile = value();
        else if (a == "--renderer") {
            if (!tools::ParseIconRenderer(value(), renderer)) {
                std::fprintf(stderr, "icons: --renderer takes auto, gl or soft\n");
                return 2;
            }
        }
        else {
            std::fprintf(stderr, "icons: unknown argument %s\n", a.c_str());
            return 2;
        }
    }
    if (indexFile.empty() || outDir.empty() || atlasFile.empty()) {
        std::fprintf(stderr, "usage: icons --index FILE --out DIR --atlas FILE [--pngs DIR] [--size N] [--renderer auto|gl|soft] [--stamp FILE]\n");
        return 2;
    }
    eng::Log::SetEnabled(true);
    bool ok = false;
    json index = json::parse(ReadAll(indexFile, ok), nullptr, false);
    if (!ok || !index.is_array()) {
        std::fprintf(stderr, "icons: %s is not a prop index\n", indexFile.c_str());
        return 1;
    }
    tools::IconPainter painter(renderer, size);
    const int crop = size * 55 / 64, inset = (size - crop) / 2;
    json sprites = json::array();
    int problems = 0;
    std::error_code ec;
    fs::create_directories(fs::path(outDir) / "Icons" / "Props", ec);
    if (!pngDir.empty()) fs::create_directories(pngDir, ec);
    for (auto& e : index) {
        std::string name = e.value("name", ""), path = e.value("path", "");
        auto model = eng::Resources::Load<eng::Model>(path);
        if (!model) {
            std::fprintf(stderr, "icons: %s: no model %s\n", name.c_str(), path.c_str());
            problems++;
            continue;
        }
        tools::IconView view;
        view.size = size;
        json v = e.value("view", json::object());
        view.yawDegrees = v.value("yaw", view.yawDegrees);
        view.pitchDegrees = v.value("pitch", view.pitchDegrees);
        view.rollDegrees = v.value("roll", view.rollDegrees);
        // The atlas drops the border: keep the model inside what it keeps.
        view.margin = std::max(v.value("margin", view.margin), float(inset + 2) / float(size));
        tools::Image icon = painter.Render({{model, eng::Mat4(1), ""}}, view);
        if (!pngDir.empty()) tools::WritePng((fs::path(pngDir) / (name + ".png")).string(), icon);
        tools::Image trimmed;
        trimmed.Resize(crop, crop);
        for (int y = 0; y < crop; ++y)
            std::copy_n(&icon.rgba[(size_t(y + inset) * size_t(size) + size_t(inset)) * 4], size_t(crop) * 4,
                        &trimmed.rgba[size_t(y) * size_t(crop) * 4]);
        if (!tools::WritePng((fs::path(outDir) / "Icons" / "Props" / (name + ".png")).string(), trimmed)) {
            std::fprintf(stderr, "icons: cannot write the icon of %s\n", name.c_str());
            problems++;
            continue;
        }
        sprites.push_back({{"name", name}, {"source", "Icons/Props/" + name}});
    }
    json desc = {{"padding", 2}, {"maxSize", 2048}, {"sprites", sprites}};
    fs::create_directories(fs::path(atlasFile).parent_path(), ec);
    std::ofstream(atlasFile) << desc.dump(1) << "\n";
    std::printf("icons: %zu icons drawn with the %s renderer, %d problem(s)\n", sprites.size(), painter.usingGl() ? "GL" : "software", problems);
    if (problems) return 1;
    if (!stamp.empty()) std::ofstream(stamp) << "ok\n";
    return 0;
}
