#include "game/app/GameEntry.h"

#include "engine/base/Log.h"
#include "engine/serialize/FieldIO.h"
#include "engine/time/Time.h"
#include "game/audio/AudioManager.h"
#include "game/core/FatalContentError.h"
#include "game/core/FatalErrorScreen.h"
#include "game/core/GameOptions.h"
#include "game/data/CompositeDataManager.h"
#include "game/data/DialogDataManager.h"
#include "game/data/GamePropDatamanager.h"
#include "game/data/HintDataManager.h"
#include "game/data/LanguageManager.h"
#include "game/data/LevelDataManager.h"
#include "game/data/ProductDataManager.h"
#include "game/data/SubTitleDataManager.h"
#include "game/data/UserDataManager.h"
#include "game/data/VideoDataManager.h"
#include "game/level/LevelManager.h"
#include "game/native/AdsManager.h"
#include "game/native/ChannelManager.h"
#include "game/ui/ScenesManager.h"
#include "game/ui/UIManager.h"

namespace game {

void GameEntry::Awake() {
    eng::Log::SetEnabled(false);
    // --log keeps content errors (a broken table, a missing resource) visible.
    if (GameOptions::Current().log) eng::Log::SetErrorsAlwaysShown(true);
    eng::Time::SetTargetFrameRate(60);
}

void GameEntry::Start() {
    RegistSingle();
    ShowFirstPanel();
}

void GameEntry::Main() {
    RegistSingle();
    ShowFirstPanel();
}

// Start-up order of the managers; each line is one RegistSingleton.
//
//   #   manager               work done when created
//   1   UIManager             creates its empty panel stack
//   2   LevelManager          none
//   3   GamePropDatamanager   loads Jsons/GamePropData
//   4   LanguageManager       loads Jsons/LanguageData
//   5   ScenesManager         current scene name starts as "start"
//   6   CompositeDataManager  loads Jsons/CompositeData
//   7   LevelDataManager      loads Jsons/LevelData
//   8   UserDataManager       none
//   9   AudioManager          loads the audio source template Prefabs/AudioSource
//   10  HintDataManager       loads Jsons/HintData
//   11  ProductDataManager    loads Jsons/ProductData
//   12  DialogDataManager     loads Jsons/DialogData
//   13  AdsManager            from its first frame on, requests the banner advert every 30 s
//   14  ChannelManager        reads the distribution channel from the native plugin
//   15  SubTitleDataManager   loads Jsons/SubTitleData
//   16  VideoDataManager      loads Jsons/VideoData
//
// A table that cannot be read is reported to FatalContentError; the rest are still loaded so
// one run names every broken file.
void GameEntry::RegistSingle() {
    UIManager::RegistSingleton();
    LevelManager::RegistSingleton();
    GamePropDatamanager::RegistSingleton();
    LanguageManager::RegistSingleton();
    ScenesManager::RegistSingleton();
    CompositeDataManager::RegistSingleton();
    LevelDataManager::RegistSingleton();
    UserDataManager::RegistSingleton();
    AudioManager::RegistSingleton();
    HintDataManager::RegistSingleton();
    ProductDataManager::RegistSingleton();
    DialogDataManager::RegistSingleton();
    AdsManager::RegistSingleton();
    ChannelManager::RegistSingleton();
    SubTitleDataManager::RegistSingleton();
    VideoDataManager::RegistSingleton();
}

void GameEntry::ShowFirstPanel() {
    // A plain error screen instead of a menu over half-loaded tables.
    if (FatalContentError::HasError()) {
        FatalErrorScreen::Show();
        return;
    }
    if (UIManager* ui = UIManager::Instance()) ui->CreateUI(UIType::MainUi);
}

ENG_REGISTER_COMPONENT(GameEntry, ENG_NO_BASE);

}  // namespace game
