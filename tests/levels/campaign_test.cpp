// The whole game as a player meets it: assets/Replays/campaign.replay from a fresh data folder
// through all ten levels in order, each started from its card. After each level, once the
// selection is back, what the cards show is checked against what was played: that level passed
// with its time and memorials, the next one playable, the one after it unlockable by advert,
// the rest locked; and each completion paid its eyes once.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/serialize/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/AtlasManager.h"
#include "game/core/TimeTools.h"
#include "game/data/LanguageManager.h"
#include "game/replay/ReplayPlayer.h"
#include "game/replay/ReplayScript.h"
#include "game/story/StartBgPanel.h"
#include "game/story/TypeWriterEffect.h"
#include "game/ui/SelectLevelUi.h"
#include "game/ui/UIManager.h"
#include "tests/levels/level_env.h"

namespace {

using namespace leveltest;

constexpr int LEVELS = 10;
constexpr int FIRST_COMPLETION_EYES = 10;  // the completion panel's reward for a first pass
// The file's own step, 1/60 s: level 6's projection is aligned by drags counted in frames and
// misses at 1/30 s, so no coarser step plays the whole game (the run takes seconds anyway).
constexpr float STEP = 1.0f / 60.0f;
constexpr float CARD_SETTLE_SECONDS = 0.5f;  // the cards draw their records in their first frame

// A story text without its layout (the panel indents it and breaks its "<n" into lines).
std::string Plain(std::string text) {
    for (const char* mark : {"<n", "\xC2\xA0", "\n", " "})
        for (size_t at; (at = text.find(mark)) != std::string::npos;) text.erase(at, std::strlen(mark));
    return text;
}

// What one card of the level selection shows.
struct Card {
    bool start = false, unlock = false, pass = false;
    std::string fastTime;
    int memorials = 0;  // memorial icons drawn as found
};

// What the replay did in one level, from its event lines.
struct Played {
    float enteredAt = -1, finishedAt = -1;  // seconds of the replay clock
    int memorials = 0;
    int eyesAfter = -1;
    bool checked = false;
};

class CampaignTest : public LevelTest {
protected:
    eng::Transform* Cards() const {
        auto* ui = game::UIManager::Instance();
        auto entry = ui ? ui->GetUiByType(game::UIType::SelectLevelPanel) : nullptr;
        return entry ? entry->uiBase->transform->Find("selectBg/Scroll View/Viewport/Content") : nullptr;
    }

    Card CardOf(int num) const {
        Card c;
        eng::Transform* cards = Cards();
        if (!cards || cards->childCount() < num) return c;
        auto* ui = cards->GetChild(num - 1)->gameObject->GetComponent<game::SelectLevelUi>();
        if (!ui) return c;
        c.start = ui->startBtn && ui->startBtn->IsActiveSelf();
        c.unlock = ui->unlockBtn && ui->unlockBtn->IsActiveSelf();
        c.pass = ui->passIcon && ui->passIcon->IsActiveSelf();
        if (ui->fastestTimeText) c.fastTime = ui->fastestTimeText->text;
        auto found = game::AtlasManager::Instance()->GetSpriteByName("UICommon", "memorialGet");
        for (eng::Image* icon : ui->memorialImages)
            if (found && icon->sprite == found) c.memorials++;
        return c;
    }

    // The selection after level n: n and all before it passed, n+1 playable, n+2 by advert.
    void CheckSelectionAfter(int n, const Played& played) {
        SCOPED_TRACE("the level selection after level " + std::to_string(n));
        ASSERT_NE(Cards(), nullptr);
        ASSERT_EQ(Cards()->childCount(), LEVELS);
        float time = FastestTime(n);
        EXPECT_NEAR(time, played.finishedAt - played.enteredAt, 0.2f) << "the stored time is not the time played";
        for (int k = 1; k <= LEVELS; k++) {
            SCOPED_TRACE("card " + std::to_string(k));
            Card c = CardOf(k);
            EXPECT_EQ(Passed(k), k <= n);
            EXPECT_EQ(c.pass, k <= n);
            EXPECT_EQ(c.start, k <= n + 1);
            EXPECT_EQ(c.unlock, k == n + 2);
        }
        Card done = CardOf(n);
        EXPECT_EQ(done.fastTime, Lang(game::LanguageManager::FSTEST_RECORD) + ":" + game::TimeTools::GetMillionSecondStr(time));
        EXPECT_EQ(MemorialRecord(n), played.memorials);
        EXPECT_EQ(done.memorials, played.memorials);
        if (n < LEVELS) {
            EXPECT_EQ(CardOf(n + 1).fastTime, Lang(game::LanguageManager::FSTEST_RECORD) + ":--:--:--");
        }
    }
};

TEST_F(CampaignTest, AFreshInstallPlaysEveryLevelInOrderToTheClosingStoryWithTheRecordsRightAtEachStep) {
    game::ReplayScript script;
    std::string error;
    ASSERT_TRUE(script.LoadFile(ROOMLOCK_ASSET_DIR "/Replays/campaign.replay", error)) << error;
    ASSERT_NEAR(script.frameStep, STEP, 1e-6f);
    harness = std::make_unique<eng::Harness>(eng::HarnessOptions{.frameStep = STEP, .screenWidth = 1280, .screenHeight = 720});
    game::ReplayPlayer player(script, {});

    std::map<int, Played> played;
    std::vector<int> levelsEntered;
    int current = 0, finishedCount = 0, pendingCheck = 0;
    float selectionOpenedAt = -1;
    std::map<int, std::vector<std::string>> stories;  // level → the story texts shown in it
    auto now = [&] { return static_cast<float>(player.Frame()) * STEP; };
    player.log.onLine = [&](const std::string& line) {
        if (getenv("REPLAY_ECHO")) std::printf("%s\n", line.c_str());
        auto has = [&](const char* what) { return line.find(what) != std::string::npos; };
        if (auto at = line.find("scene loaded: level"); at != std::string::npos) {
            current = std::atoi(line.c_str() + at + 19);
            levelsEntered.push_back(current);
            played[current].enteredAt = now();
        } else if (has("level finished")) {
            finishedCount++;
            played[current].finishedAt = now();
            pendingCheck = current;
        } else if (auto m = line.find("memorial found: "); m != std::string::npos) {
            played[current].memorials = std::atoi(line.c_str() + m + 16);
        } else if (has("panel opened: SelectLevelPanel")) {
            selectionOpenedAt = now();
        }
    };

    ASSERT_TRUE(eng::SceneManager::LoadScene("start"));
    int eyesAtStart = -1;
    const int maxFrames = static_cast<int>(1800 / STEP);
    for (int i = 0; i < maxFrames && !player.Done(); i++) {
        player.Tick();
        harness->Frame();
        if (eyesAtStart < 0 && IsOpen(game::UIType::MainUi)) eyesAtStart = Eyes();
        if (auto* ui = game::UIManager::Instance(); ui && ui->Check(game::UIType::StartBgPanel)) {
            auto story = ui->GetUiByType(game::UIType::StartBgPanel)->As<game::StartBgPanel>();
            std::string text = Plain(story && story->TypeWrite() ? story->TypeWrite()->curStr : "");
            auto& seen = stories[current];
            if (!text.empty() && (seen.empty() || seen.back() != text)) seen.push_back(text);
        }
        if (pendingCheck && IsOpen(game::UIType::SelectLevelPanel) && selectionOpenedAt >= 0 &&
            now() - selectionOpenedAt >= CARD_SETTLE_SECONDS) {
            Played& p = played[pendingCheck];
            p.eyesAfter = Eyes();
            CheckSelectionAfter(pendingCheck, p);
            p.checked = true;
            pendingCheck = 0;
        }
    }
    harness->Seconds(1);
    player.log.Poll(player.Frame(), STEP);
    for (auto& l : player.log.lines)
        if (l.rfind("replay line", 0) == 0) ADD_FAILURE() << l;
    EXPECT_TRUE(player.Done()) << "the campaign did not reach its end";
    EXPECT_EQ(player.Failures(), 0) << "the campaign is made of the level replays: after one of them changed, "
                                       "remake it with scripts/campaign_replay.py";

    std::vector<int> inOrder;
    for (int k = 1; k <= LEVELS; k++) inOrder.push_back(k);
    EXPECT_EQ(levelsEntered, inOrder) << "each level once, in order";
    EXPECT_EQ(finishedCount, LEVELS);

    // Eyes: every completion paid the first-pass reward once (no advert was watched).
    ASSERT_GE(eyesAtStart, 0);
    int before = eyesAtStart;
    for (int k = 1; k <= LEVELS; k++) {
        SCOPED_TRACE("level " + std::to_string(k));
        EXPECT_TRUE(played[k].checked) << "the selection was not seen after this level";
        EXPECT_EQ(played[k].eyesAfter - before, FIRST_COMPLETION_EYES);
        before = played[k].eyesAfter;
    }
    EXPECT_EQ(Eyes() - eyesAtStart, LEVELS * FIRST_COMPLETION_EYES);

    // The opening story in level 1 only, the closing story in level 10 only.
    std::map<int, std::vector<std::string>> expectedStories = {{1, {Plain(Lang(game::LanguageManager::STORY_BG_1))}},
                                                               {LEVELS, {Plain(Lang(game::LanguageManager::STORY_BG_2))}}};
    EXPECT_EQ(stories, expectedStories);
    std::vector<std::string> told;
    for (auto& l : player.log.lines)
        if (auto at = l.find("story: "); at != std::string::npos) told.push_back(l.substr(at + 7));
    EXPECT_EQ(told, (std::vector<std::string>{"STORY_BG_1", "STORY_BG_2"})) << "the replay's own lines name both stories";
    EXPECT_TRUE(IsOpen(game::UIType::SelectLevelPanel)) << "the campaign ends on the level selection";
}

}  // namespace
