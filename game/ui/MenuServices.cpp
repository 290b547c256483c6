#include "game/ui/MenuServices.h"

#include "engine/base/Log.h"
#include "game/data/LevelData.h"

// The audio, advert and level managers are built alongside the menus; until a manager's
// implementation is part of the build its calls here are logged no-ops.
#if __has_include("game/audio/AudioManager.cpp")
#define ROOMLOCK_HAS_AUDIO 1
#include "game/audio/AudioManager.h"
#endif
#if __has_include("game/native/AdsManager.cpp")
#define ROOMLOCK_HAS_ADS 1
#include "game/native/AdsManager.h"
#endif
#if __has_include("game/level/LevelManager.cpp")
#define ROOMLOCK_HAS_LEVEL 1
#include "game/level/CameraControl.h"
#include "game/level/LevelBaseControl.h"
#include "game/level/LevelManager.h"
#endif

namespace game {

namespace {
void Missing(const char* what) { eng::Log::Warning("menus: %s is not available; ignored", what); }
}  // namespace

void MenuServices::PlayButtonSound() {
#ifdef ROOMLOCK_HAS_AUDIO
    if (auto* a = AudioManager::Instance()) a->PlayVoice("button", AudioType::Variable, nullptr, false, ClipType::Sound);
#endif
}

void MenuServices::PlayMusic(const std::string& name) {
#ifdef ROOMLOCK_HAS_AUDIO
    if (auto* a = AudioManager::Instance()) a->PlayVoice(name, AudioType::UnVariable, nullptr, true, ClipType::BGM);
#else
    (void)name;
#endif
}

void MenuServices::StopMusic(const std::string& name) {
#ifdef ROOMLOCK_HAS_AUDIO
    if (auto* a = AudioManager::Instance()) a->StopUnVariVoice(name, nullptr);
#else
    (void)name;
#endif
}

bool MenuServices::IsCloseBGM() {
#ifdef ROOMLOCK_HAS_AUDIO
    if (auto* a = AudioManager::Instance()) return a->IsCloseBGM();
#endif
    return false;
}

bool MenuServices::IsCloseSound() {
#ifdef ROOMLOCK_HAS_AUDIO
    if (auto* a = AudioManager::Instance()) return a->IsCloseSound();
#endif
    return false;
}

void MenuServices::SetCloseBGM(bool close) {
#ifdef ROOMLOCK_HAS_AUDIO
    if (auto* a = AudioManager::Instance()) return a->SetIsCloseBGM(close);
#else
    (void)close;
#endif
    Missing("the music switch");
}

void MenuServices::SetCloseSound(bool close) {
#ifdef ROOMLOCK_HAS_AUDIO
    if (auto* a = AudioManager::Instance()) return a->SetIsCloseSound(close);
#else
    (void)close;
#endif
    Missing("the sound switch");
}

void MenuServices::ClearAllAudio() {
#ifdef ROOMLOCK_HAS_AUDIO
    if (auto* a = AudioManager::Instance()) a->ClearAll();
#endif
}

void MenuServices::ShowVedioAd(int code, std::function<void()> onComplete) {
#ifdef ROOMLOCK_HAS_ADS
    if (auto* ads = AdsManager::Instance()) return ads->ShowVedioAd(code, std::move(onComplete));
#else
    (void)code;
    (void)onComplete;
#endif
    Missing("the rewarded video");
}

void MenuServices::PlayInLevel(std::shared_ptr<LevelData> levelData) {
    if (!levelData) {
        eng::Log::Error("menus: no level record to play");
        return;
    }
#ifdef ROOMLOCK_HAS_LEVEL
    if (auto* lm = LevelManager::Instance()) return lm->PlayInLevel(std::move(levelData));
#endif
    Missing("the level manager");
}

void MenuServices::QuitLevel() {
#ifdef ROOMLOCK_HAS_LEVEL
    if (auto* lm = LevelManager::Instance()) return lm->QuitLevel();
#endif
    Missing("the level manager");
}

int MenuServices::CurLevelId() {
#ifdef ROOMLOCK_HAS_LEVEL
    if (auto* lm = LevelManager::Instance())
        if (auto data = lm->GetCurLevelData()) return data->id;
#endif
    eng::Log::Error("menus: no current level");
    return -1;
}

bool MenuServices::LevelCameraCanStepBack() {
#ifdef ROOMLOCK_HAS_LEVEL
    if (auto* lm = LevelManager::Instance())
        if (auto* control = lm->GetCurLevelControl())
            if (auto* cam = control->GetCameraControl()) return cam->CanStepBack();
#endif
    return false;
}

bool MenuServices::InLevel() {
#ifdef ROOMLOCK_HAS_LEVEL
    if (auto* lm = LevelManager::Instance()) return lm->GetCurLevelControl() != nullptr;
#endif
    return false;
}

}  // namespace game
