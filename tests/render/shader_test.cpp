// The shader sources: assembled for both GL dialects, compiled by the driver.
#include <gtest/gtest.h>

#include "engine/asset/Resources.h"
#include "engine/frame/Engine.h"
#include "engine/platform/SdlWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/GlShader.h"
#include "tests/render/RenderTestSupport.h"

using namespace eng;

namespace {
// Tests the shaders at two depths: assembling source text, which needs no GL context, and
// compiling by a driver, once in the GlTest fixture and once in a GLES 3.0 window the test opens
// itself. The list here drives both compile tests, so a program added to it is compiled in both
// dialects. The GLES test then draws one frame and reads its pixels back; where no such context
// opens, it is skipped.
const std::vector<std::string> kPrograms = {"lit", "unlit", "reveal", "shadow", "ui"};
}

TEST(ShaderSource, AssemblesBothDialectsWithIncludesAndProperties) {
    rendertest::UseFixtureRoots();
    auto names = Renderer::ShaderNames();
    // Names outside the list are accepted here, so a new program is compiled by the tests below
    // only once it is added to kPrograms.
    for (auto& n : kPrograms) EXPECT_NE(std::find(names.begin(), names.end(), n), names.end()) << n;
    EXPECT_EQ(std::find(names.begin(), names.end(), "common"), names.end()) << "pieces are not programs";
    for (bool gles : {false, true})
        for (auto stage : {gl::ShaderStage::Vertex, gl::ShaderStage::Fragment}) {
            gl::AssembledShader a;
            std::string error;
            ASSERT_TRUE(gl::AssembleShader("reveal", stage, gles, a, error)) << error;
            // rfind from position 0 can match only at the very start, which makes this a
            // starts-with check. GLSL wants #version ahead of the code, and ES fragment shaders
            // have no default float precision, hence the second line.
            EXPECT_EQ(a.source.rfind(gles ? "#version 300 es\nprecision highp float;" : "#version 330 core\n", 0), 0u);
            EXPECT_NE(a.source.find(stage == gl::ShaderStage::Vertex ? "#define VERTEX" : "#define FRAGMENT"), std::string::npos);
            EXPECT_EQ(a.source.find("#include"), std::string::npos) << "includes are expanded";
            EXPECT_NE(a.source.find("vec3 LinearToSrgb"), std::string::npos);
            EXPECT_EQ(a.files[0], "reveal.glsl");
            // Fatal, because the next three checks index this vector.
            ASSERT_EQ(a.properties.size(), 3u);
            EXPECT_EQ(a.properties[0].name, "_BloodAmount");
            EXPECT_EQ(a.properties[1].kind, gl::ShaderProperty::Kind::Color);
            EXPECT_EQ(a.properties[2].defaultTexture, "clear");
        }
    gl::AssembledShader a;
    std::string error;
    EXPECT_FALSE(gl::AssembleShader("no_such_shader", gl::ShaderStage::Vertex, false, a, error));
    EXPECT_NE(error.find("Shaders/no_such_shader.glsl"), std::string::npos);
}

using rendertest::GlTest;

TEST_F(GlTest, EveryShaderCompilesAsGlsl330Core) {
    for (auto& name : kPrograms) {
        std::string log;
        EXPECT_TRUE(Renderer::CompileShader(name, log)) << name << ":\n" << log;
    }
    std::string log;
    EXPECT_FALSE(Renderer::CompileShader("no_such_shader", log));
    EXPECT_NE(log.find("no_such_shader"), std::string::npos);
}

TEST(GlesShaders, EveryShaderCompilesAsGlslEs300) {
    rendertest::UseFixtureRoots();
    // The final 0 keeps a driver already chosen in the environment. This has to come before SDL
    // starts its video system.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    SdlWindow window;
    WindowOptions o;
    o.width = o.height = 64;
    o.hidden = true;
    o.gles = true;
    o.glMajor = 3;
    o.glMinor = 0;
    std::string error;
    if (!window.Open(o, error)) {
        // No GLES driver here: the sources were still checked to assemble above.
        GTEST_SKIP() << "no GLES 3 context: " << error;
    }
    ASSERT_TRUE(Renderer::Init(&SdlWindow::GetProc, true));
    EXPECT_TRUE(Renderer::IsGles());
    for (auto& name : kPrograms) {
        std::string log;
        EXPECT_TRUE(Renderer::CompileShader(name, log)) << name << ":\n" << log;
    }
    // And the renderer draws with them: a red quad in front of a blue background.
    Engine::ResetWorld();
    GameObject* cam = GameObject::Create("Camera");
    cam->transform()->SetPosition({0, 0, -2});
    cam->AddComponent<Camera>()->backgroundColor = {0, 0, 1, 1};
    auto* quad = GameObject::Create("Quad")->AddComponent<MeshRenderer>();
    quad->model = Resources::Load<Model>("Builtin/Quad");
    auto red = std::make_shared<Material>();
    red->shader = "unlit";
    red->color = Color::Red();
    quad->materials = {red};
    Screen::SetSize(64, 64);
    Engine::Step(1.0f / 60);
    Renderer::RenderFrame(64, 64);
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(Renderer::ReadFrame(px, w, h));
    // With four bytes a pixel and 64 pixels a row, pixel (32, 32) is number 2080, so its red byte
    // is 8320 and its blue 8322. Index 2 is the blue of the first pixel, a corner whichever way
    // the rows run.
    EXPECT_EQ(px[(32 * 64 + 32) * 4 + 0], 255);
    EXPECT_EQ(px[(32 * 64 + 32) * 4 + 2], 0);
    EXPECT_EQ(px[2], 255) << "the corner shows the background";
    // Undone in reverse order of setup: objects, renderer, then the window whose context the
    // renderer's GL calls need.
    Engine::ResetWorld();
    Renderer::Shutdown();
    window.Close();
}
