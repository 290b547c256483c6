#include "game/core/GameEntry.h"

#include "engine/base/Log.h"
#include "engine/serialize/FieldIO.h"
#include "engine/time/Time.h"
#include "game/core/FatalContentError.h"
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
    // 1 UIManager, 2 LevelManager
    GamePropDatamanager::RegistSingleton();
    LanguageManager::RegistSingleton();
    // 5 ScenesManager
    CompositeDataManager::RegistSingleton();
    LevelDataManager::RegistSingleton();
    UserDataManager::RegistSingleton();
    // 9 AudioManager
    HintDataManager::RegistSingleton();
    ProductDataManager::RegistSingleton();
    DialogDataManager::RegistSingleton();
    // 13 AdsManager, 14 ChannelManager
    SubTitleDataManager::RegistSingleton();
    VideoDataManager::RegistSingleton();
}

void GameEntry::ShowFirstPanel() {
    // The main loop shows the error screen instead of a menu over half-loaded tables.
    if (FatalContentError::HasError()) return;
    // UIManager::Instance()->CreateUI(UIType::MainUi) once the panel stack exists.
}

ENG_REGISTER_COMPONENT(GameEntry, ENG_NO_BASE);

}  // namespace game
