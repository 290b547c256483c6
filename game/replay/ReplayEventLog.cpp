/*
 * Turns the difference between two looks at the game into time-stamped text lines. Poll takes a
 * fresh reading of the scene, panels, level, steps, dialog, props and memorials, compares it with
 * what the previous call stored, says what changed and stores the new reading. Say formats a line,
 * keeps it in lines and passes it on. Something that appears and vanishes between two calls leaves
 * no line, so Poll belongs in each frame, with a rising frame number.
 */
#include "game/replay/ReplayEventLog.h"

#include <algorithm>
#include <cstdio>

#include "engine/serialize/SceneManager.h"
#include "game/chart/ChartProgress.h"
#include "game/data/GamePropData.h"
#include "game/hud/GamePanel.h"
#include "game/hud/GamePropUi.h"
#include "game/level/LevelBaseControl.h"
#include "game/level/LevelManager.h"
#include "game/story/DialogPanel.h"
#include "game/story/StartBgPanel.h"
#include "game/story/TypeWriterEffect.h"
#include "game/ui/UIManager.h"

namespace game {

// The time is the frame number times the step, in seconds: frame 90 at a step of 0.02 is stamped
// "[   1.800] ".
void ReplayEventLog::Say(int frame, float frameStep, const std::string& what) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "[%8.3f] ", static_cast<double>(frame) * frameStep);
    std::string line = stamp + what;
    lines.push_back(line);
    if (onLine) onLine(line);
    else std::printf("%s\n", line.c_str());
}

// Which story the panel tells, by its language keys ("story: STORY_BG_2").
void ReplayEventLog::SayStory(int frame, float frameStep) {
    // The manager is used without a null check because Poll calls this just after finding
    // StartBgPanel through that same manager.
    auto entry = UIManager::Instance()->GetUiByType(UIType::StartBgPanel);
    auto* story = entry ? entry->As<StartBgPanel>() : nullptr;
    if (!story) return;
    std::string keys;
    for (auto& k : story->StoryKeys()) keys += (keys.empty() ? "" : ", ") + k;
    Say(frame, frameStep, "story: " + keys);
}

void ReplayEventLog::Poll(int frame, float frameStep) {
    std::string nowScene = eng::SceneManager::GetActiveSceneName();
    // An empty name is stored but not said, so a scene that comes back after one is reported
    // again.
    if (nowScene != scene) {
        scene = nowScene;
        if (!scene.empty()) Say(frame, frameStep, "scene loaded: " + scene);
    }

    std::vector<std::string> nowPanels;
    if (UIManager* ui = UIManager::Instance()) {
        // The stack is only readable from the top; walk it by kind.
        for (int k = 1; k <= static_cast<int>(UIType::GuidePanel); k++)
            if (ui->Check(static_cast<UIType>(k))) nowPanels.push_back(UITypeName(static_cast<UIType>(k)));
    }
    // Closings are said before openings, so one panel replacing another reads in that order.
    for (auto& p : panels)
        if (std::find(nowPanels.begin(), nowPanels.end(), p) == nowPanels.end()) Say(frame, frameStep, "panel closed: " + p);
    for (auto& p : nowPanels)
        if (std::find(panels.begin(), panels.end(), p) == panels.end()) {
            Say(frame, frameStep, "panel opened: " + p);
            if (p == "CompletePanel") Say(frame, frameStep, "level finished");
            if (p == "StartBgPanel") SayStory(frame, frameStep);
        }
    panels = nowPanels;

    LevelManager* manager = LevelManager::Instance();
    LevelBaseControl* cur = manager ? manager->GetCurLevelControl() : nullptr;
    // The pointer serves as an identity and is not followed. Clearing the old readings makes props
    // already held in the new level count as obtained, and spares the old level's props a "prop
    // used" line.
    if (cur != level) {
        level = cur;
        props.clear();
        memorials = 0;
        dialog.clear();
        stepsSaid = 0;
    }
    if (!cur) return;
    // stepsSaid is the index of the first unsaid step: with 3 said and 5 done, entries 3 and 4 are
    // reported.
    if (ChartProgress* chart = cur->Progress())
        for (; stepsSaid < chart->DoneOrder().size(); stepsSaid++) Say(frame, frameStep, "step done: " + chart->DoneOrder()[stepsSaid]);
    GamePanel* hud = cur->GetGamePanel();
    if (hud) {
        if (DialogPanel* d = hud->GetDialogPanel())
            if (TypeWriterEffect* tw = d->TypeWrite(); tw && d->gameObject->IsActiveInHierarchy() && tw->curStr != dialog) {
                dialog = tw->curStr;
                if (!dialog.empty()) Say(frame, frameStep, "dialog: " + dialog);
            }
        std::vector<int> nowProps;
        for (auto& slot : hud->CurPropUiList())
            if (GamePropUi* s = slot.Get(); s && s->curData) nowProps.push_back(s->curData->id);
        // Ids are looked up, not counted, so a second prop with an id already held gives no line.
        for (int id : nowProps)
            if (std::find(props.begin(), props.end(), id) == props.end()) Say(frame, frameStep, "prop obtained: " + std::to_string(id));
        for (int id : props)
            if (std::find(nowProps.begin(), nowProps.end(), id) == nowProps.end()) Say(frame, frameStep, "prop used: " + std::to_string(id));
        props = nowProps;
    }
    if (cur->curMemorialNum != memorials) {
        memorials = cur->curMemorialNum;
        Say(frame, frameStep, "memorial found: " + std::to_string(memorials));
    }
}

}  // namespace game
