#include "Classes/Screens/MainLayer.h"

#include "Classes/App/GScene.h"
#include "Classes/App/MusicManager.h"
#include "Classes/App/QZGameWorld.h"
#include "core/gmGameWorld.h"
#include "core/gmSingleton.h"

MainLayer* MainLayer::sme = nullptr;

MainLayer::MainLayer() {
  sme = this;
}

MainLayer::~MainLayer() {
  if (sme == this) sme = nullptr;
}

bool MainLayer::init() {
  if (!GLayer::init()) return false;
  for (int id = QZ_ENTER_MAINLAYER; id <= QZ_MAIN_MENU_OPTION; ++id) Register(id);
  if (gm::GameWorld* world = gm::GameWorld::Instance())
    m_iBuiltLanguage = world->GetSetting().GetValueInt(gm::TStringBase<char>("Language"), LANGUAGE_ENGLISH);
  return true;
}

void MainLayer::ProcessEvent(gm::GameEvent&) {}

void MainLayer::menuLanguageCallback(int languageType) {
  if (GScene::IsLocked()) return;
  QZGameWorld::ChangeLanguage(languageType);
}

void MainLayer::menuMusicCallback() {
  if (GScene::IsLocked()) return;
  TSingleton<MusicManager>::Instance()->SetMusicMute(!MusicManager::GetMusicMute());
}

void MainLayer::menuSoundCallback() {
  if (GScene::IsLocked()) return;
  TSingleton<MusicManager>::Instance()->SetSoundMute(!MusicManager::GetSoundMute());
}
