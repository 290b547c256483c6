// Main-thread CPU of a frame while a dialog line types, drawn with the off-screen GL driver at
// 1280×720: the HUD open, every dialog line of the table typed in turn (each character a glyph
// that may be new: rasterised, packed and its rectangle uploaded), in simplified Chinese and in
// English.
//
//   ./build/bench_dialog
//
// Counters, per frame: main_ms is the main thread's CPU (frame step, laying out the typed text,
// new glyphs, issuing the frame and uploads, the driver's work on that thread) — llvmpipe's
// rasteriser threads are not in it; main_max_ms is the dearest frame; over_4ms counts frames
// above 4 ms; new_glyphs is how many glyphs the run rasterised.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "engine/asset/Resources.h"
#include "engine/base/Log.h"
#include "engine/base/Utf.h"
#include "engine/harness/Harness.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/text/GlyphAtlas.h"
#include "game/app/GameConfig.h"
#include "game/app/GameEntry.h"
#include "game/data/DialogData.h"
#include "game/data/LanguageManager.h"
#include "game/hud/GamePanel.h"
#include "game/ui/UIManager.h"

using namespace game;

namespace {

constexpr int W = 1280, H = 720;

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

void BM_DialogTypingFrame(benchmark::State& state) {
    auto language = static_cast<LanguageType>(state.range(0));
    static const std::string prefs = [] {
        char tmpl[] = "/tmp/roomlock-bench-dialog-XXXXXX";
        return std::string(mkdtemp(tmpl) ? tmpl : "/tmp");
    }();
    eng::PlayerPrefs::SetDataDir(prefs);
    eng::Resources::SetRoots({ROOMLOCK_ASSET_DIR, ROOMLOCK_GEN_ASSET_DIR});
    eng::Log::SetEnabled(false);
    if (!eng::InitOffscreenGl(W, H)) {
        state.SkipWithError("no off-screen GL context");
        return;
    }
    eng::HarnessOptions options;
    options.screenWidth = W;
    options.screenHeight = H;
    eng::Harness h(options);
    eng::Screen::SetSize(W, H);
    eng::GameObject::Create("Manager")->AddComponent<GameConfig>();
    eng::GameObject::Create("Entry")->AddComponent<GameEntry>()->RegistSingle();
    LanguageManager::Instance()->SetCurLanguage(language);
    UIManager::RegistSingleton();
    auto* hud = UIManager::Instance()->CreateUIAs<GamePanel>(UIType::GamePanel);
    std::vector<std::string> keys;
    for (auto& row : LanguageManager::Instance()->curLanguageData)
        if (row && row->key.rfind("DIALOG_", 0) == 0) keys.push_back(row->key);
    if (!hud || keys.empty()) {
        state.SkipWithError("the HUD or the dialog lines are missing");
        return;
    }
    eng::GlyphAtlas::Clear();  // every line's characters are new the first time they type
    auto frame = [&] {
        h.Frame();
        eng::Renderer::RenderFrame(W, H);
        eng::Renderer::Finish();
    };
    for (int i = 0; i < 3; i++) frame();  // the HUD's own shaders and pictures stay out of the figures

    size_t next = 0;
    int framesLeft = 0;
    double total = 0, worst = 0;
    int over = 0;
    size_t glyphsBefore = eng::GlyphAtlas::glyphCount();
    for (auto _ : state) {
        if (framesLeft <= 0) {
            auto line = std::make_shared<DialogData>();
            line->languageKey = keys[next++ % keys.size()];
            line->atlasName = "UICommon";
            line->spriteName = "dialogBg";
            hud->TypeDialog({line});
            // 20 characters a second at 60 frames: three frames a character, and a pause.
            framesLeft = static_cast<int>(eng::utf::Length(LanguageManager::Instance()->GetLanguageByKey(line->languageKey))) * 3 + 20;
        }
        framesLeft--;
        double t0 = ThreadCpuMs();
        frame();
        double ms = ThreadCpuMs() - t0;
        total += ms;
        worst = std::max(worst, ms);
        over += ms > 4.0 ? 1 : 0;
    }
    double n = static_cast<double>(state.iterations());
    state.counters["main_ms"] = total / n;
    state.counters["main_max_ms"] = worst;
    state.counters["over_4ms"] = over;
    state.counters["new_glyphs"] = static_cast<double>(eng::GlyphAtlas::glyphCount() - glyphsBefore);
    state.counters["lines"] = static_cast<double>(std::min(next, keys.size()));
    state.SetLabel(language == LanguageType::CHINESE ? "Chinese" : "English");
    UIManager::Instance()->PopAll();
}
// 3000 frames: fifty seconds of typing, some thirty lines.
BENCHMARK(BM_DialogTypingFrame)
    ->ArgName("language")
    ->Arg(static_cast<int>(LanguageType::CHINESE))
    ->Arg(static_cast<int>(LanguageType::ENGLISH))
    ->Iterations(3000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
