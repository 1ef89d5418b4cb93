/*
 * Runs the main menu: init builds it from a layout, looks up its widgets by name and connects
 * their touch listeners. Buttons sound on press and act on release, and several share one callback
 * that tells them apart by widget tag. The settings row is two pairs of buttons, music and sound,
 * each with a plain and a muted version; whether the row is open is read from their visibility,
 * not kept in a flag. Mute changes go through MusicManager, and texts are fetched again at
 * intervals by update.
 */
#include "Classes/Screens/MainLayer.h"

#include <algorithm>

#include "Classes/App/GKCenter.h"
#include "Classes/App/GScene.h"
#include "Classes/App/MusicManager.h"
#include "Classes/App/QZGameWorld.h"
#include "Classes/Net/GNetTuiJianMgr.h"
#include "Classes/Net/TuiJianStaticData.h"
#include "Classes/Screens/AboutLayer.h"
#include "Classes/Screens/StageLayer.h"
#include "Classes/World/CSpriteBuffer.h"
#include "core/gmAudio.h"
#include "core/gmGameWorld.h"
#include "core/gmInternational.h"
#include "core/gmSingleton.h"
#include "engine/director/Director.h"
#include "engine/log/Log.h"
#include "engine/ui/LayoutAnimation.h"
#include "engine/ui/LayoutReader.h"

using engine::ui::Button;
using engine::ui::LabelBMFontWidget;
using engine::ui::TouchEventType;

MainLayer* MainLayer::sme = nullptr;
const char* const MainLayer::kLayout = "data/Export/MainLayer.json";
const char* const MainLayer::kPressSound = "data/res/sound/sample/menu_press.mp3";

namespace {

// The built-in recommendation slots that hold a game.
const int kFirstTuiJianSlot = 1;
const int kLastTuiJianSlot = 49;

void PlayPressSound() {
  gm::Audio::Instance()->PlayAudioSound(MainLayer::kPressSound, false);
}

// Accepts null, so a layout that lacks one of the switches needs no test at each call.
void SetShown(engine::Node* node, bool shown) {
  if (node) node->setVisible(shown);
}

// Null while there is no game world; callers must then fall back on their own defaults.
gm::Setting* WorldSetting() {
  return gm::GameWorld::HasInstance() ? &gm::GameWorld::Instance()->GetSetting() : nullptr;
}

}  // namespace

MainLayer::MainLayer() {
  // Registers the whole id range, both ends included, so it relies on the menu's events being
  // numbered in one run. An id added between the two ends is registered as well.
  for (int id = QZ_ENTER_MAINLAYER; id <= QZ_MAIN_MENU_OPTION; ++id) Register(id);
  sme = this;
}

MainLayer::~MainLayer() {
  m_Effect.clear();
  TSingleton<CSpriteBufferEngine>::Instance()->clearLayer(this);
  // The scene makes a new menu at every rebuild; an old one going later must not forget the new one.
  if (sme == this) sme = nullptr;
}

bool MainLayer::init() {
  if (!GLayer::init()) return false;
  if (gm::Setting* setting = WorldSetting())
    m_iBuiltLanguage = setting->GetValueInt(String("Language"), LANGUAGE_ENGLISH);

  engine::ui::LayoutGroup* group = engine::ui::LayoutGroup::create();
  if (group) {
    if (Widget* root = engine::ui::LayoutReader::widgetFromFile(kLayout)) {
      root->setTouchEnabled(true);
      group->addWidget(root);
    }
    addChild(group, engine::ui::LayoutGroup::kZOrder, engine::ui::LayoutGroup::kTag);
    m_pLayoutGroup = group;
  }

  // Each cast gives null when the widget is missing or of another type, so the buttons kept here
  // are tested before use.
  m_pTitleLabel = dynamic_cast<LabelBMFontWidget*>(_GetUIWidget(group, "titleLabelBMFont"));
  m_pContinueLabel = dynamic_cast<LabelBMFontWidget*>(_GetUIWidget(group, "Button0Label"));
  m_pSettingButtons = dynamic_cast<Button*>(_GetUIWidget(group, "settingButtons"));
  m_pMusicButton = dynamic_cast<Button*>(_GetUIWidget(group, "musicButton"));
  m_pMusicMuteButton = dynamic_cast<Button*>(_GetUIWidget(group, "musicMuteButton"));
  m_pSoundButton = dynamic_cast<Button*>(_GetUIWidget(group, "soundButton"));
  m_pSoundMuteButton = dynamic_cast<Button*>(_GetUIWidget(group, "soundMuteButton"));

  _PlacePanel(dynamic_cast<engine::ui::Container*>(_GetUIWidget(group, "Panel")));

  // The settings row starts closed.
  if (m_pSettingButtons) _HideSwitches();

  // These buttons share a callback that looks at the tag set in the layout, not at the name used
  // here. A tag without a case there gives the press sound and nothing more.
  _AddTouchEventListener(group, "aboutButton", this, &MainLayer::menuStartCallback);
  _AddTouchEventListener(group, "moreButton", this, &MainLayer::menuStartCallback);
  _AddTouchEventListener(group, "startButton", this, &MainLayer::menuStartCallback);
  _AddTouchEventListener(group, "rateButton", this, &MainLayer::menuStartCallback);
  _AddTouchEventListener(group, "HomeButton", this, &MainLayer::menuHomeCallback);
  // The settings button decides for the whole row: without it the rank, music and sound buttons
  // get no listeners either.
  if (m_pSettingButtons) {
    _AddTouchEventListener(group, "settingButtons", this, &MainLayer::menuSettingsCallback);
    _AddTouchEventListener(group, "rankButton", this, &MainLayer::menuRankCallback);
    _AddTouchEventListener(group, "musicButton", this, &MainLayer::menuMusicCallback);
    _AddTouchEventListener(group, "musicMuteButton", this, &MainLayer::menuMusicCallback);
    _AddTouchEventListener(group, "soundButton", this, &MainLayer::menuSoundCallback);
    _AddTouchEventListener(group, "soundMuteButton", this, &MainLayer::menuSoundCallback);
  }

  // The animation is looked up under the layout's bare name, so it depends on kLayout and on the
  // layout having been read above.
  engine::ui::LayoutAnimations::getInstance()->playAnimation(engine::ui::LayoutReader::bareName(kLayout),
                                                             "Animation0");
  // A widget has one listener: the rate button's own replaces the menu action.
  _AddTouchEventListener(group, "rateButton", this, &MainLayer::menuRateCallback);

  TSingleton<GNetTuiJianMgr>::Instance()->addTuiJianOnLayer(this);

  // Fills in the texts now, so that the first frame does not have to wait for the refresh in
  // update.
  UpdateUI();
  LOGI("MainLayer create");
  LOGI("MainLayer create");
  return true;
}

void MainLayer::ProcessEvent(gm::GameEvent&) {}

void MainLayer::update(float dt) {
  GLayer::update(dt);
  // Fetching the texts again at intervals lets a changed string reach a menu that is already
  // built; a hidden menu skips the work.
  if (isVisible() && m_llFrameCount % kTextRefreshFrames == 0) UpdateUI();
}

void MainLayer::UpdateUI() {
  _ResetUILabelBMFontLanguageValue(m_pLayoutGroup, "titleLabelBMFont", gm::International::Get("MainTitle"));
  _ResetUILabelBMFontLanguageValue(m_pLayoutGroup, "Button0Label", gm::International::Get("ContinueGame"));
  _ResetUILabelBMFontLanguageValue(m_pLayoutGroup, "aboutLabelBMFont", gm::International::Get("About"));
  _ResetUILabelBMFontLanguageValue(m_pLayoutGroup, "moreLabelBMFont", gm::International::Get("More"));
}

void MainLayer::menuStartCallback(Widget* sender, TouchEventType type) {
  if (type == TouchEventType::kBegan) PlayPressSound();
  // The press sound comes before this test, so a button still sounds while the scene is locked,
  // but its action is dropped.
  if (type != TouchEventType::kEnded || !sender || GScene::IsLocked()) return;
  switch (sender->getTag()) {
    case EMT_Start:
      _StartGame();
      break;
    case EMT_About:
      if (AboutLayer::sme) AboutLayer::sme->show();
      break;
    case EMT_Rate:
      if (GKCenter::sme) GKCenter::sme->ShowEvaluate();
      break;
    default:
      break;
  }
}

// Start only brings up the stage screen; no battle begins here, and without a StageLayer the press
// has no effect.
void MainLayer::_StartGame() {
  if (StageLayer::sme) StageLayer::sme->show();
}

// Does the work of the EMT_Rate case without looking at the sender's tag, since only the rate
// button is connected to it.
void MainLayer::menuRateCallback(Widget*, TouchEventType type) {
  if (type == TouchEventType::kBegan) PlayPressSound();
  if (type == TouchEventType::kEnded && GKCenter::sme) GKCenter::sme->ShowEvaluate();
}

void MainLayer::menuHomeCallback(Widget*, TouchEventType type) {
  if (type == TouchEventType::kBegan) PlayPressSound();
}

void MainLayer::menuRankCallback(Widget*, TouchEventType type) {
  if (type == TouchEventType::kBegan) PlayPressSound();
}

void MainLayer::menuSettingsCallback(Widget* sender, TouchEventType type) {
  if (type == TouchEventType::kBegan) PlayPressSound();
  // Hands on the release alone; the switching sits in menuSettingCallback, which can therefore be
  // called without making a sound.
  if (type == TouchEventType::kEnded) menuSettingCallback(sender, TouchEventType::kEnded);
}

void MainLayer::menuSettingCallback(Widget*, TouchEventType type) {
  if (type != TouchEventType::kEnded) return;
  // An open row shows exactly one button of each pair, so either music button being visible means
  // open. The sound pair changes together with it and needs no test.
  const bool open = (m_pMusicButton && m_pMusicButton->isVisible()) ||
                    (m_pMusicMuteButton && m_pMusicMuteButton->isVisible());
  if (open) {
    _HideSwitches();
    return;
  }
  gm::Setting* setting = WorldSetting();
  // Opening the row takes the stored settings, so it shows the state saved last. Without a world
  // both count as not muted and the plain buttons appear.
  const int musicMute = setting ? setting->GetValueInt(String("MusicMute"), 0) : 0;
  const int soundMute = setting ? setting->GetValueInt(String("SoundMute"), 0) : 0;
  _ShowSwitches(musicMute != 0, soundMute != 0);
}

void MainLayer::menuMusicCallback(Widget*, TouchEventType type) {
  if (type == TouchEventType::kBegan) PlayPressSound();
  if (type != TouchEventType::kEnded) return;
  // Both music buttons come here, so the new state is the opposite of the current one, whichever
  // was pressed. The switches are redrawn before MusicManager is told, which is why the flipped
  // value is passed on: from unmuted, the muted button shows and SetMusicMute(true) follows.
  const bool musicMuted = MusicManager::GetMusicMute();
  _ShowSwitches(!musicMuted, MusicManager::GetSoundMute());
  TSingleton<MusicManager>::Instance()->SetMusicMute(!musicMuted);
}

void MainLayer::menuSoundCallback(Widget*, TouchEventType type) {
  if (type == TouchEventType::kBegan) PlayPressSound();
  if (type != TouchEventType::kEnded) return;
  // The same flip for sound; the music state is read only so that its pair is redrawn unchanged.
  const bool soundMuted = MusicManager::GetSoundMute();
  _ShowSwitches(MusicManager::GetMusicMute(), !soundMuted);
  TSingleton<MusicManager>::Instance()->SetSoundMute(!soundMuted);
}

// Shows one button of each pair and hides the other: (true, false) leaves the muted music button
// and the plain sound button on screen.
void MainLayer::_ShowSwitches(bool musicMuted, bool soundMuted) {
  SetShown(m_pMusicButton, !musicMuted);
  SetShown(m_pMusicMuteButton, musicMuted);
  SetShown(m_pSoundButton, !soundMuted);
  SetShown(m_pSoundMuteButton, soundMuted);
}

void MainLayer::_HideSwitches() {
  for (Button* button : {m_pMusicButton, m_pMusicMuteButton, m_pSoundButton, m_pSoundMuteButton})
    SetShown(button, false);
}

void MainLayer::menuTuiJianCallback(engine::Ref* sender) {
  // The slot number travels as the node's tag, so a sender that is not a node is ignored.
  engine::Node* item = dynamic_cast<engine::Node*>(sender);
  if (!item) return;
  const int slot = item->getTag();
  // Both ends are valid: 1 and 49 open a page, 0 and 50 do nothing.
  if (slot < kFirstTuiJianSlot || slot > kLastTuiJianSlot) return;
  TSingleton<TuiJianStaticData>::Instance()->GoStorePage(slot);
}

void MainLayer::menuCloseCallback(Widget* sender, TouchEventType type) {
  if (type == TouchEventType::kBegan) PlayPressSound();
  if (type != TouchEventType::kEnded || !sender || GScene::IsLocked()) return;
  // Apart from kExitTag, the tag itself is taken as the language number, so a widget connected to
  // this callback must carry one of the two.
  if (sender->getTag() == kExitTag)
    _ExitGame();
  else
    menuLanguageCallback(sender->getTag());
}

void MainLayer::menuLanguageCallback(int languageType) {
  // Tested here as well, so that a direct call, which does not pass through menuCloseCallback,
  // also respects the lock.
  if (GScene::IsLocked()) return;
  QZGameWorld::ChangeLanguage(languageType);
}

void MainLayer::_ExitGame() {
  // Leaving works without a world too; then only the director is ended.
  if (gm::GameWorld::HasInstance()) gm::GameWorld::Instance()->Destory();
  engine::Director::getInstance()->end();
}
