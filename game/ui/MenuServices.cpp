/*
 * Forwards the menus' requests to the audio manager, the advert manager or the current level
 * session, looking the owner up again on each call so that no pointer to it is kept. Without an
 * owner, queries give a fixed answer, and starting, stopping or clearing audio is dropped
 * silently. The switches, the advert and the level requests log a warning instead.
 */
#include "game/ui/MenuServices.h"

#include "engine/base/Log.h"
#include "game/audio/AudioManager.h"
#include "game/data/LevelData.h"
#include "game/native/AdsManager.h"
#include "game/ui/LevelSession.h"

namespace game {

namespace {
void Missing(const char* what) { eng::Log::Warning("menus: %s is not available; ignored", what); }
}  // namespace

void MenuServices::PlayButtonSound() {
    if (auto* a = AudioManager::Instance()) a->PlayVoice("button", AudioType::Variable, nullptr, false, ClipType::Sound);
}

void MenuServices::PlayMusic(const std::string& name) {
    if (auto* a = AudioManager::Instance()) a->PlayVoice(name, AudioType::UnVariable, nullptr, true, ClipType::BGM);
}

// Stops pieces of the UnVariable kind, the kind PlayMusic starts, so the name should be the one
// given there.
void MenuServices::StopMusic(const std::string& name) {
    if (auto* a = AudioManager::Instance()) a->StopUnVariVoice(name, nullptr);
}

bool MenuServices::IsCloseBGM() {
    if (auto* a = AudioManager::Instance()) return a->IsCloseBGM();
    // False reads as "not switched off", so without an audio manager the menus draw their switches
    // as on.
    return false;
}

bool MenuServices::IsCloseSound() {
    if (auto* a = AudioManager::Instance()) return a->IsCloseSound();
    return false;
}

void MenuServices::SetCloseBGM(bool close) {
    // Returning the forwarded call leaves the function here, so the warning below is reached only
    // without a manager.
    if (auto* a = AudioManager::Instance()) return a->SetIsCloseBGM(close);
    Missing("the music switch");
}

void MenuServices::SetCloseSound(bool close) {
    if (auto* a = AudioManager::Instance()) return a->SetIsCloseSound(close);
    Missing("the sound switch");
}

void MenuServices::ClearAllAudio() {
    if (auto* a = AudioManager::Instance()) a->ClearAll();
}

// Without an advert manager onComplete is discarded unrun, so no reward is given.
void MenuServices::ShowVedioAd(int code, std::function<void()> onComplete) {
    if (auto* ads = AdsManager::Instance()) return ads->ShowVedioAd(code, std::move(onComplete));
    Missing("the rewarded video");
}

void MenuServices::PlayInLevel(std::shared_ptr<LevelData> levelData) {
    // Checked before the session is looked up, so callers such as a level card may pass their
    // record on untested.
    if (!levelData) {
        eng::Log::Error("menus: no level record to play");
        return;
    }
    if (auto* level = LevelSession::Current()) return level->PlayInLevel(std::move(levelData));
    Missing("the level manager");
}

void MenuServices::QuitLevel() {
    if (auto* level = LevelSession::Current()) return level->QuitLevel();
    Missing("the level manager");
}

ChartProgress* MenuServices::CurChartProgress() {
    auto* level = LevelSession::Current();
    return level ? level->CurChartProgress() : nullptr;
}

// A missing session and a session without a record end in the same error and -1, so a caller must
// test the result before using it as an id.
int MenuServices::CurLevelId() {
    if (auto* level = LevelSession::Current())
        if (auto data = level->GetCurLevelData()) return data->id;
    eng::Log::Error("menus: no current level");
    return -1;
}

bool MenuServices::LevelCameraCanStepBack() {
    auto* level = LevelSession::Current();
    return level && level->LevelCameraCanStepBack();
}

bool MenuServices::InLevel() {
    auto* level = LevelSession::Current();
    return level && level->InLevel();
}

}  // namespace game
