// lightbake: the light of one scene, baked. Loads the scene headless as the game does, traces
// its static meshes with Embree and writes the atlas and the set the renderer reads:
//
//   lightbake --scene level2 --out build/assets/Lightmaps [--grades tools/lightbake/grades.json]
//             [--threads N] [--stamp FILE] [--force]
//
// Nothing is written when the set there was baked from the same geometry, materials, lights and
// grade ("up to date"): an edit that does not change the light does not bake again. Exit code 1
// when the scene does not load or its meshes do not fit the atlas; outputs are written under a
// temporary name and renamed once whole.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/harness/Harness.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/serialize/SceneManager.h"
#include "tools/lightbake/SceneGather.h"

namespace {

namespace fs = std::filesystem;

int Fail(const std::string& why) {
    std::fprintf(stderr, "lightbake: %s\n", why.c_str());
    return 1;
}

// The level's look from the grade table: {"level2": {"exposure": 1.4, "saturation": 0.9,
// "contrast": 1.05, "tint": [1, 0.97, 0.92], "bloom": 0.6}}; a scene not listed gets defaults.
eng::ColorGrade GradeOf(const std::string& file, const std::string& scene, std::string& error) {
    eng::ColorGrade g;
    if (file.empty()) return g;
    try {
        std::ifstream f(file);
        if (!f) {
            error = "cannot read " + file;
            return g;
        }
        auto j = nlohmann::json::parse(f);
        if (!j.contains(scene)) return g;
        const auto& e = j[scene];
        g.exposure = e.value("exposure", g.exposure);
        g.saturation = e.value("saturation", g.saturation);
        g.contrast = e.value("contrast", g.contrast);
        g.bloom = e.value("bloom", g.bloom);
        if (e.contains("tint"))
            g.tint = {e["tint"].at(0).get<float>(), e["tint"].at(1).get<float>(), e["tint"].at(2).get<float>()};
    } catch (const std::exception& ex) {
        error = file + ": " + ex.what();
    }
    return g;
}

void Touch(const std::string& stamp) {
    if (stamp.empty()) return;
    std::ofstream(stamp) << "baked\n";
}

}  // namespace

int main(int argc, char** argv) {
    std::string scene, outDir, gradesFile, stamp;
    int threads = 4;
    bool force = false;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--scene") scene = next();
        else if (a == "--out") outDir = next();
        else if (a == "--grades") gradesFile = next();
        else if (a == "--stamp") stamp = next();
        else if (a == "--threads") threads = std::max(1, std::atoi(next().c_str()));
        else if (a == "--force") force = true;
        else return Fail("unknown option " + a);
    }
    if (scene.empty() || outDir.empty())
        return Fail("usage: lightbake --scene NAME --out DIR [--grades FILE] [--threads N] [--stamp FILE] [--force]");
    std::string gradeError;
    eng::ColorGrade grade = GradeOf(gradesFile, scene, gradeError);
    if (!gradeError.empty()) return Fail(gradeError);

    char tmpl[] = "/tmp/roomlock-lightbake-XXXXXX";
    if (!mkdtemp(tmpl)) return Fail("no temporary folder for the preferences");
    std::string dataDir = tmpl;
    eng::PlayerPrefs::SetDataDir(dataDir);
    struct CleanUp {
        std::string dir;
        ~CleanUp() {
            eng::PlayerPrefs::Close();
            std::error_code ec;
            fs::remove_all(dir, ec);
        }
    } cleanUp{dataDir};

    eng::Harness harness;
    // A level opened without the game around it says so (no HUD, no story panel) from its load
    // to its teardown; the content check answers for the scenes, so the baker keeps to its own.
    eng::Log::SetEnabled(false);
    eng::Log::SetErrorsAlwaysShown(false);
    if (!eng::SceneManager::LoadScene(scene)) return Fail("scene '" + scene + "' does not load");
    // Every room as loaded, before a level's start hides those the player is not in yet.
    std::vector<eng::Ref<eng::MeshRenderer>> loaded;
    for (eng::MeshRenderer* r : eng::MeshRenderer::All()) loaded.emplace_back(r);
    std::vector<eng::Ref<eng::Light>> loadedLights;
    for (eng::Light* l : eng::Light::All()) loadedLights.emplace_back(l);
    harness.Frames(2);  // creation and the first frame: the lights as a level starts it
    std::vector<eng::MeshRenderer*> alsoDrawn;
    for (auto& r : loaded)
        if (r) alsoDrawn.push_back(r.Get());
    std::vector<eng::Light*> alsoLit;
    for (auto& l : loadedLights)
        if (l) alsoLit.push_back(l.Get());

    lightbake::GatheredScene g = lightbake::GatherLoadedScene(grade, alsoDrawn, alsoLit);
    if (!force && lightbake::UpToDate(outDir, scene, g.hash)) {
        std::printf("lightbake: %s: up to date\n", scene.c_str());
        Touch(stamp);
        return 0;
    }
    lightbake::BakeOutput out;
    std::string error;
    // 1024 × 512 RGBM: 2 MB of GPU memory, under 1 MB in a level's package.
    if (!lightbake::BakeGathered(g, grade, {.width = 1024, .height = 512}, threads, out, error))
        return Fail(scene + ": " + error);
    if (!lightbake::WriteBake(outDir, scene, out, error)) return Fail(error);
    Touch(stamp);
    std::printf("lightbake: %s: %zu meshes, %d texels at %.1f a metre, %zu lights baked, %dx%dx%d probes, %.1f s\n",
                scene.c_str(), out.set.entries.size(), out.result.texels, static_cast<double>(out.density),
                out.set.lights.size(), out.set.probes.nx, out.set.probes.ny, out.set.probes.nz, out.result.seconds);
    for (auto& k : g.keptRealTime) std::printf("  real-time: %s\n", k.c_str());
    for (auto& k : g.noCharts) std::printf("  probes (no charts): %s\n", k.c_str());
    return 0;
}
