// The story videos the build films, played as `roomlock --video NAME` shows them: the clip is
// as long as its record's end time, every subtitle is on screen over a picture that is not
// black, and at the end time the panel fades out, closes and ends the preview.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/asset/Resources.h"
#include "engine/base/Log.h"
#include "engine/frame/Engine.h"
#include "engine/render/Texture.h"
#include "engine/serialize/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoPlayer.h"
#include "game/app/VideoPreview.h"
#include "game/data/LanguageManager.h"
#include "game/data/SubTitleData.h"
#include "game/data/SubTitleDataManager.h"
#include "game/data/VideoData.h"
#include "game/data/VideoDataManager.h"
#include "game/data/VideoDataConst.h"
#include "game/story/VideoPanel.h"
#include "game/ui/UIManager.h"
#include "tests/game/core_test_env.h"

namespace {

// Mean brightness of a picture, 0 to 255.
double Brightness(const std::vector<uint8_t>& rgba) {
    if (rgba.empty()) return 0;
    double sum = 0;
    for (size_t i = 0; i < rgba.size(); i += 4) sum += (rgba[i] + rgba[i + 1] + rgba[i + 2]) / 3.0;
    return sum / static_cast<double>(rgba.size() / 4);
}

class StoryVideoTest : public gametest::GameTest {
protected:
    void TearDown() override {
        game::VideoPreview::Uninstall();
        eng::Engine::quitRequested = false;
        GameTest::TearDown();
    }
};

TEST_F(StoryVideoTest, TheOpeningStoryPlaysToItsEndTimeUnderItsSubtitlesAndThenClosesThePreview) {
    UseRoots({ROOMLOCK_ASSET_DIR, ROOMLOCK_GEN_ASSET_DIR});
    auto file = eng::Resources::FindFile("Videos/story1", eng::VideoClip::Extensions());
    ASSERT_TRUE(file) << "\"Videos/story1\" was not made (the build films it with tools/storyvideo and ffmpeg)";
    eng::VideoDecoder probe;
    std::string why;
    if (!probe.Open(*file, &why) && (why.find("cannot load") != std::string::npos || why.find("FFmpeg lacks") != std::string::npos))
        GTEST_SKIP() << "FFmpeg's decoder libraries are missing here: " << why;
    ASSERT_TRUE(probe.info().width > 0) << why;

    ASSERT_TRUE(eng::SceneManager::LoadScene("start"));
    eng::Log::SetEnabled(true);
    game::VideoPreview::Install(game::VideoDataConst::START_VIDEO);
    ASSERT_TRUE(harness->RunUntil([] { return game::VideoPreview::Opened(); }, 5)) << "the main menu did not open";
    auto entry = game::UIManager::Instance()->GetUiByType(game::UIType::VideoPanel);
    auto* panel = entry ? entry->As<game::VideoPanel>() : nullptr;
    ASSERT_NE(panel, nullptr);
    // The first picture comes from the player's own thread: wait for it with the game clock (the
    // panel's) stopped, so a loaded machine does not shift the subtitles against it.
    eng::VideoPlayer* player = panel->GetVideoPlayer();
    ASSERT_NE(player, nullptr);
    eng::Time::SetTimeScale(0);
    for (int i = 0; i < 100 && player->frameCount() == 0; i++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));  // few frames: the clip's clock moves with each
        harness->Frame();
    }
    eng::Time::SetTimeScale(1);
    ASSERT_GT(player->frameCount(), 0u) << "no picture within ten seconds";
    auto record = game::VideoDataManager::Instance()->GetDataById(game::VideoDataConst::START_VIDEO);
    ASSERT_NE(record, nullptr);
    EXPECT_NEAR(probe.info().duration, record->endTime, 0.1) << "the clip and its record's end time differ";

    // Each subtitle half-way through its time on screen, in the order they come.
    struct Line {
        float at;
        std::string text;
    };
    std::vector<Line> lines;
    std::string ids = record->subTitleDataStrs + "::";
    for (size_t from = 0, at; (at = ids.find("::", from)) != std::string::npos; from = at + 2) {
        if (at == from) continue;
        auto sub = game::SubTitleDataManager::Instance()->GetDataById(std::stoi(ids.substr(from, at - from)));
        ASSERT_NE(sub, nullptr) << ids;
        lines.push_back({sub->showTime + sub->hideTime / 2, game::LanguageManager::Instance()->GetLanguageByKey(sub->languageKey)});
    }
    ASSERT_FALSE(lines.empty());
    float t = 0;
    for (const Line& line : lines) {
        SCOPED_TRACE("at " + std::to_string(line.at) + " s");
        ASSERT_LT(line.at, record->endTime) << "a subtitle after the end";
        harness->Seconds(line.at - t);
        t = line.at;
        ASSERT_TRUE(game::UIManager::Instance()->Check(game::UIType::VideoPanel));
        EXPECT_EQ(panel->SubTitleText()->text, line.text);
        EXPECT_TRUE(player->isPlaying());
    }
    // What the file shows under each line (decoded here: headless frames outrun the player's
    // decoding thread, so its picture at a given frame depends on the machine's load).
    eng::VideoFrame frame;
    eng::AudioChunk sound;
    size_t next = 0;
    eng::VideoDecoder file2;
    ASSERT_TRUE(file2.Open(*file, &why, eng::VideoSound::Skip)) << why;
    while (next < lines.size() && file2.Next(frame, sound) != eng::VideoDecoder::Got::End)
        if (frame.pts >= lines[next].at) {
            EXPECT_GT(Brightness(frame.rgba), 12.0) << "a black picture under the subtitle at " << lines[next].at << " s";
            next++;
        }
    EXPECT_EQ(next, lines.size()) << "the clip ends before its last subtitle";

    harness->Seconds(record->endTime - t - 0.1f);
    EXPECT_TRUE(game::UIManager::Instance()->Check(game::UIType::VideoPanel)) << "closed before its end time";
    harness->Seconds(0.1f + 0.8f + 0.2f);  // the fade to black, then the close
    EXPECT_FALSE(game::UIManager::Instance()->Check(game::UIType::VideoPanel));
    EXPECT_TRUE(game::VideoPreview::Closed());
    EXPECT_TRUE(eng::Engine::quitRequested) << "the preview ends with the video";
}

}  // namespace
