// The levels' puzzle charts against the game itself: every shipped replay (each level's and the
// campaign) passes through every step of the chart of each level it plays, in an order the chart
// allows; a play that skips a step is caught; a chart that names what the level does not have is
// a content error naming the level, the step and the reason; and the hint panel opened in the
// middle of level 7 opens on the card of the step the player is on.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/harness/Harness.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/serialize/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/app/ChartCheck.h"
#include "game/chart/ChartProgress.h"
#include "game/chart/PuzzleChart.h"
#include "game/data/GamePropConst.h"
#include "game/data/HintData.h"
#include "game/data/HintDataManager.h"
#include "game/data/LevelData.h"
#include "game/data/LevelDataManager.h"
#include "game/level/CameraControl.h"
#include "game/level/LevelBaseControl.h"
#include "game/level/PlayCues.h"
#include "game/replay/ReplayPlayer.h"
#include "game/replay/ReplayScript.h"
#include "game/ui/HintPanel.h"
#include "game/ui/HintUi.h"
#include "game/ui/UIManager.h"
#include "tests/levels/level_env.h"

namespace {

using namespace leveltest;

// One visit of a level in a replay: the steps it said were done, in order.
struct Visit {
    int level = 0;
    std::vector<std::string> steps;
};

// Splits a replay's lines into level visits ("scene loaded: level7" starts one).
std::vector<Visit> Visits(const std::vector<std::string>& lines) {
    std::vector<Visit> out;
    const std::string scene = "scene loaded: level", step = "step done: ";
    bool inLevel = false;
    for (const std::string& l : lines) {
        if (auto at = l.find("scene loaded: "); at != std::string::npos) {
            inLevel = l.compare(at, scene.size(), scene) == 0;
            if (inLevel) out.push_back({std::stoi(l.substr(at + scene.size())), {}});
        } else if (auto s = l.find(step); s != std::string::npos && inLevel) {
            out.back().steps.push_back(l.substr(s + step.size()));
        }
    }
    return out;
}

class ChartStepsTest : public LevelTest {
protected:
    // Plays a replay file from the first scene at 1280x720 and its own frame step, as
    // `roomlock --replay` does, for as long as it takes (the campaign is ten minutes of game
    // time); a step that fails is counted, not reported.
    ReplayRun Play(const std::string& file) {
        ReplayRun run;
        game::ReplayScript script;
        std::string error;
        if (!script.LoadFile(file, error)) {
            ADD_FAILURE() << error;
            return run;
        }
        harness = std::make_unique<eng::Harness>(
            eng::HarnessOptions{.frameStep = script.frameStep, .screenWidth = 1280, .screenHeight = 720});
        game::ReplayPlayer player(script, {});
        player.log.onLine = [&](const std::string& l) { run.lines.push_back(l); };
        if (!eng::SceneManager::LoadScene("start")) ADD_FAILURE() << "no start scene";
        for (int i = 0; i < static_cast<int>(MAX_SECONDS / script.frameStep) && !player.Done(); i++) {
            player.Tick();
            harness->Frame();
        }
        harness->Seconds(1);
        player.log.Poll(player.Frame(), script.frameStep);
        run.done = player.Done();
        run.failures = player.Failures();
        return run;
    }
    static constexpr float MAX_SECONDS = 1200;

    // The problems of every visit of `file`, "level N: ..." each; the levels visited.
    std::vector<std::string> OrderProblems(const std::string& file, std::vector<int>* levels = nullptr) {
        ReplayRun run = Play(file);
        EXPECT_TRUE(run.done) << file;
        EXPECT_EQ(run.failures, 0) << file;
        std::vector<std::string> out;
        for (const Visit& v : Visits(run.lines)) {
            if (levels) levels->push_back(v.level);
            auto chart = game::PuzzleChart::Load(v.level);
            if (!chart) {
                out.push_back("level " + std::to_string(v.level) + ": no chart");
                continue;
            }
            for (const std::string& p : chart->OrderProblems(v.steps, true))
                out.push_back("level " + std::to_string(v.level) + ": " + p);
        }
        return out;
    }
    static std::string Join(const std::vector<std::string>& lines) {
        std::string s;
        for (auto& l : lines) s += "\n  " + l;
        return s;
    }
    // The first lines of a shipped replay, up to (not including) the line that starts with `stop`.
    std::string ReplayUpTo(const std::string& name, const std::string& stop) {
        std::ifstream in(std::string(ROOMLOCK_ASSET_DIR "/Replays/") + name);
        std::string line, out;
        while (std::getline(in, line) && line.rfind(stop, 0) != 0) out += line + "\n";
        EXPECT_FALSE(in.eof()) << name << " has no line starting with " << stop;
        std::string file = dataDir + "/" + name;
        std::ofstream(file) << out;
        return file;
    }
};

TEST_F(ChartStepsTest, EachLevelsReplayPassesEveryStepInAnOrderItsChartAllows) {
    for (int n = 1; n <= 10; n++) {
        SCOPED_TRACE("level " + std::to_string(n));
        TearDown();
        SetUp();
        std::vector<int> levels;
        auto problems = OrderProblems(ROOMLOCK_ASSET_DIR "/Replays/level" + std::to_string(n) + ".replay", &levels);
        EXPECT_TRUE(problems.empty()) << Join(problems);
        EXPECT_FALSE(levels.empty()) << "the replay said no level";
        for (int l : levels) EXPECT_EQ(l, n);
    }
}

TEST_F(ChartStepsTest, TheCampaignReplayPassesEveryStepOfEveryLevelInOrder) {
    std::vector<int> levels;
    auto problems = OrderProblems(ROOMLOCK_ASSET_DIR "/Replays/campaign.replay", &levels);
    EXPECT_TRUE(problems.empty()) << Join(problems);
    EXPECT_EQ(levels, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

// A play that skips a step the chart requires is caught, whether the step is never done (the
// level-1 replay without the car: no second half, no pliers, no way on) or a later step is done
// without it (the pliers handed over in the level test ground before either half was found).
TEST_F(ChartStepsTest, APlayThatSkipsARequiredStepIsCaught) {
    std::string file = dataDir + "/no-car.replay";
    {
        std::ifstream in(ROOMLOCK_ASSET_DIR "/Replays/level1.replay");
        std::ofstream out(file);
        for (std::string line; std::getline(in, line);)
            if (line.find("/car") == std::string::npos) out << line << "\n";
    }
    ReplayRun run = Play(file);
    EXPECT_GT(run.failures, 0) << "without the second half the replay cannot go on";
    auto visits = Visits(run.lines);
    ASSERT_EQ(visits.size(), 1u);
    auto chart = game::PuzzleChart::Load(1);
    ASSERT_NE(chart, nullptr);
    auto skipped = chart->OrderProblems(visits[0].steps, true);
    EXPECT_NE(Join(skipped).find("step \"half_car\" is never done"), std::string::npos) << Join(skipped);
    EXPECT_NE(Join(skipped).find("step \"out\" is never done"), std::string::npos) << Join(skipped);

    TearDown();
    SetUp();
    EnterLevel(1);
    game::LevelBaseControl* level = Level();
    ASSERT_NE(level, nullptr);
    ASSERT_NE(level->Progress(), nullptr) << "level 1 plays with its chart";
    level->GetGameProp(game::GamePropConst::ID_SPLIERS);
    auto early = level->Progress()->Chart().OrderProblems(level->Progress()->DoneOrder(), false);
    EXPECT_EQ(early, (std::vector<std::string>{"step \"pliers\" is done before \"half_yard\", which it needs",
                                               "step \"pliers\" is done before \"half_car\", which it needs"}));
}

// A chart with one fault at a time, checked against running level 1: each is an error that
// names the chart file, the level, the step and the reason.
TEST_F(ChartStepsTest, AChartNamingWhatTheLevelDoesNotHaveFailsTheContentCheck) {
    EnterLevel(1);
    game::LevelBaseControl* level = Level();
    ASSERT_NE(level, nullptr);
    auto row = Record(1);
    ASSERT_NE(row, nullptr);
    auto shipped = game::PuzzleChart::Load(1);
    ASSERT_NE(shipped, nullptr);
    ASSERT_EQ(game::ChartCheck::Check(*level, *row).size(), 0u) << "the shipped chart is sound";

    struct Case {
        const char* what;
        std::function<void(game::PuzzleChart&)> breakIt;
        const char* says;
    };
    auto step = [](game::PuzzleChart& c, const char* id) -> game::ChartStep& { return c.steps[c.IndexOf(id)]; };
    const Case cases[] = {
        {"an event the script does not handle", [&](auto& c) { step(c, "chain").event = "Iron chain"; },
         "level 1 step \"chain\": names the event \"Iron chain\", which Level1 (LevelControl1) does not handle"},
        {"a prop no table has", [&](auto& c) { step(c, "pliers").prop = 4444; },
         "level 1 step \"pliers\": waits for prop 4444, which is not in the prop table"},
        {"a prop of another level", [&](auto& c) { step(c, "pliers").prop = game::GamePropConst::ID_RUBY; },
         "which the level never gives"},
        {"a prop used that no table has", [&](auto& c) { step(c, "chain").usingProp = 4444; }, "uses prop 4444"},
        {"an object the scene lacks", [&](auto& c) { step(c, "half_car").at = {"lorry"}; },
         "step \"half_car\": points at \"lorry\", which is no object"},
        {"a hint no table has",
         [&](auto& c) {
             step(c, "fluid").hints = {109, 9999};
         },
         "step \"fluid\": names hint 9999, which is not in the hint table"},
        {"a hint of another level",
         [&](auto& c) {
             step(c, "fluid").hints = {109, 201};
         },
         "names hint 201, which belongs to level id 2"},
        {"one hint only", [&](auto& c) { step(c, "fluid").hints = {109}; }, "has 1 hints, not a nudge and an answer"},
        {"hints out of chart order", [&](auto& c) { std::swap(step(c, "half_yard").hints, step(c, "half_car").hints); },
         "the hint table lists the level's hints as 101 102 103 104"},
        {"a cycle", [&](auto& c) { step(c, "half_yard").needs = {"out"}; }, "steps wait for each other"},
        {"the finish not last", [&](auto& c) { std::swap(c.steps[4], c.steps[5]); }, "is not the level's finish"},
        {"the chart of another level", [&](auto& c) { c.levelId = 2; }, "the chart says level 2"},
    };
    for (const Case& c : cases) {
        game::PuzzleChart broken = *shipped;
        c.breakIt(broken);
        auto errors = game::ChartCheck::Check(broken, *level, *row);
        std::string all;
        for (auto& e : errors) all += "\n  " + e.message;
        EXPECT_NE(all.find(c.says), std::string::npos) << c.what << ":" << (all.empty() ? " no error" : all);
        for (auto& e : errors) EXPECT_NE(e.message.find("level1.chart.json: level 1"), std::string::npos) << e.message;
    }
    // A hint said to replace an id the table still has would open along with that hint.
    auto hint = game::HintDataManager::Instance()->GetDataById(101);
    ASSERT_NE(hint, nullptr);
    const std::string kept = hint->unlockedBy;
    hint->unlockedBy = "1::102";
    auto errors = game::ChartCheck::Check(*level, *row);
    hint->unlockedBy = kept;
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].message.find(
                  "step \"half_yard\": hint 101 is unlocked by hint 102, which is still in the hint table"),
              std::string::npos)
        << errors[0].message;
}

// Mid level 7 (the first doorway passed, the trapezoid plug in hand): the open steps are the
// cube plug and the second doorway; the panel opens on the cube plug's nudge, the first locked
// card of the first open step, with it in view and the done steps' cards marked as done.
TEST_F(ChartStepsTest, TheHintPanelOpenedMidLevelSevenShowsTheCardOfTheStepThePlayerIsOn) {
    ReplayRun run = PlayReplay(ReplayUpTo("level7.replay", "# room 3:"));
    ASSERT_TRUE(run.done);
    ASSERT_EQ(run.failures, 0);
    game::LevelBaseControl* level = Level();
    ASSERT_NE(level, nullptr);
    game::ChartProgress* progress = level->Progress();
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->DoneOrder(),
              (std::vector<std::string>{"round_plug", "code_box", "trapezoid", "first_doorway"}));
    const game::PuzzleChart& chart = progress->Chart();
    const game::ChartStep* cube = chart.Find("cube_plug");
    ASSERT_NE(cube, nullptr);

    ASSERT_TRUE(TapPanelPart(game::UIType::GamePanel, "hintBtn"));
    ASSERT_TRUE(WaitPanel(game::UIType::HintPanel));
    harness->Frames(5);
    auto* panel = game::UIManager::Instance()->GetUiByType(game::UIType::HintPanel)->As<game::HintPanel>();
    ASSERT_NE(panel, nullptr);
    game::HintUi* here = panel->HereCard();
    ASSERT_NE(here, nullptr);
    EXPECT_EQ(here->curHintData->id, cube->hints[0]);
    EXPECT_EQ(here->stepState, game::HintUi::StepState::Here);
    EXPECT_TRUE(here->stepMarkText && here->stepMarkText->gameObject->IsActiveSelf());
    for (auto& ref : panel->Cards()) {
        game::HintUi* card = ref.Get();
        const game::ChartStep* s = chart.StepOfHint(card->curHintData->id);
        bool done = progress->IsDone(s->id);
        if (card == here) continue;
        EXPECT_EQ(card->stepState, done ? game::HintUi::StepState::Done : game::HintUi::StepState::None)
            << card->curHintData->id;
    }
    // Scrolled so the card is in view: its rectangle lies inside the viewport's.
    eng::Rect view = eng::RectTransform::Of(panel->hintUiRoot->parent()->gameObject)->WorldRect();
    eng::Rect card = eng::RectTransform::Of(here->gameObject)->WorldRect();
    EXPECT_GE(card.yMin(), view.yMin() - 1);
    EXPECT_LE(card.yMax(), view.yMax() + 1);

    // With the nudge unlocked, reopening goes on to the answer.
    here->curHintData->SetUnlocked(true);
    panel->CloseThis(nullptr);
    harness->Frames(2);
    ASSERT_TRUE(TapPanelPart(game::UIType::GamePanel, "hintBtn"));
    ASSERT_TRUE(WaitPanel(game::UIType::HintPanel));
    harness->Frames(5);
    panel = game::UIManager::Instance()->GetUiByType(game::UIType::HintPanel)->As<game::HintPanel>();
    ASSERT_NE(panel->HereCard(), nullptr);
    EXPECT_EQ(panel->HereCard()->curHintData->id, cube->hints[1]);
}

// After a while without progress the glints go to what the open steps are worked on, not to
// any prop that can be taken: turned to the left at the start of level 1, the half of the
// pliers (an open step's object) glints and the tin robot beside it (a memorial) does not.
TEST_F(ChartStepsTest, TheIdleGlintsGoToTheObjectsOfTheOpenSteps) {
    EnterLevel(1);
    PassStory();
    PassGuide();
    DismissDialog();
    Turn(-1);
    SettleCamera();
    game::PlayCues* cues = game::PlayCues::Current();
    ASSERT_NE(cues, nullptr);
    eng::Camera* cam = Level()->GetCameraControl()->_camera.Get();
    ASSERT_NE(cam, nullptr);
    auto screenOf = [&](const std::string& name) {
        eng::GameObject* o = eng::GameObject::Find(name);
        EXPECT_NE(o, nullptr) << name;
        auto* col = o ? o->GetComponent<eng::Collider>() : nullptr;
        return col ? eng::Vec2(cam->WorldToScreenPoint(col->WorldCenter())) : eng::Vec2(-1);
    };
    eng::Vec2 half = screenOf("pliers_half_right_props");
    eng::Vec2 robot = screenOf("tin_robot_props");
    ASSERT_GT(robot.x, 0) << "the robot is in view too";
    ASSERT_EQ(cues->GlintNow(true), 1);
    eng::GameObject* canvas = eng::GameObject::Find("(cues)");
    ASSERT_NE(canvas, nullptr);
    ASSERT_GT(canvas->transform()->childCount(), 0);
    eng::Transform* glint = canvas->transform()->GetChild(canvas->transform()->childCount() - 1);
    eng::Vec2 at = eng::RectTransform::Of(glint->gameObject)->anchoredPosition;
    EXPECT_LT(glm::distance(at, half), 2.0f) << "the glint is on the half of the pliers";
    EXPECT_GT(glm::distance(at, robot), 20.0f);
}

}  // namespace
