/*
 * Shows the pause, failure and success panels of a stage and acts on their buttons. loadUIConf
 * builds the panels ahead of time and leaves them hidden; ShowPauseUI and ShowUI then make one
 * visible, point m_pLayoutGroup at it and pause the game. The buttons lead out again: continue
 * resumes the game, retry and next go to the stage manager, and back switches the game state and
 * posts an event that BattleLayer also listens for. BattleLayer reads this layer's visibility to
 * tell whether a result is already on show.
 */
#include "Classes/Screens/BattleStageResultLayer.h"

#include "Classes/App/G.h"
#include "Classes/App/GKCenter.h"
#include "Classes/App/QZGameState.h"
#include "Classes/App/QZGameWorld.h"
#include "Classes/Screens/GTextFormat.h"
#include "Classes/Sprite/CSPCEngine.h"
#include "Classes/Stage/GStageMgr.h"
#include "core/gmAudio.h"
#include "core/gmGameEvent.h"
#include "core/gmGameState.h"
#include "core/gmGameWorld.h"
#include "core/gmInternational.h"
#include "engine/director/Director.h"
#include "engine/log/Log.h"
#include "engine/ui/LayoutAnimation.h"
#include "engine/ui/LayoutReader.h"

using engine::ui::TouchEventType;

BattleStageResultLayer* BattleStageResultLayer::sme = nullptr;
const char* const BattleStageResultLayer::kPauseLayout = "data/Export/NormalStagePauseLayer.json";
const char* const BattleStageResultLayer::kFailLayout = "data/Export/NormalStageResultFailLayer.json";
const char* const BattleStageResultLayer::kSuccessLayout = "data/Export/NormalStageResultSuccessLayer.json";
const char* const BattleStageResultLayer::kEndlessLayout = "data/Export/EndlessStageResultSuccessLayer.json";
const char* const BattleStageResultLayer::kPressSound = "data/res/sound/sample/menu_press.mp3";
const char* const BattleStageResultLayer::kWinSound = "data/res/sound/sample/sdk_win_01.wav";
const char* const BattleStageResultLayer::kLoseSound = "data/res/sound/sample/sdk_lose_01.wav";

namespace {

// Both the name of the label widget and the key of its text in the string table, so the two must
// be renamed together.
const char* const kScoreLabel = "lastScoreLabelBMFont";

void PlaySound(const char* path) {
  gm::Audio::Instance()->PlayAudioSound(path, false);
}

}  // namespace

BattleStageResultLayer::BattleStageResultLayer() {
  Register(QZ_BATTLE_MENU_BACK);
  sme = this;
}

BattleStageResultLayer::~BattleStageResultLayer() {
  if (sme == this) sme = nullptr;
}

bool BattleStageResultLayer::init() {
  if (!GLayer::init()) return false;
  setTouchEnabled(false);
  LOGI("BattleStageResultLayer create");
  return true;
}

bool BattleStageResultLayer::loadUIConf() {
  engine::Director* director = engine::Director::getInstance();
  m_VisibleSize = director->getVisibleSize();
  m_VisibleOrigin = director->getVisibleOrigin();
  // Each load leaves m_pLayoutGroup and m_pPanel on its own panel, so the order decides which one
  // they end on. The show methods choose the group anew.
  _loadUIConf_NormalStageResultPauseLayer();
  _loadUIConf_NormalStageResultFailLayer();
  _loadUIConf_NormalStageResultSuccessLayer();
  HideUI();
  hide();
  return true;
}

// Builds one panel and returns its group, or null when no group could be made; the caller then
// leaves its own member as it was. If the layout does not load, the group is still added and
// returned, just without widgets. All panels share one z-order and tag, so they can be told apart
// only by the pointers the callers keep.
engine::ui::LayoutGroup* BattleStageResultLayer::_loadPanel(const char* path) {
  engine::ui::LayoutGroup* group = engine::ui::LayoutGroup::create();
  if (!group) return nullptr;
  if (engine::ui::Widget* root = engine::ui::LayoutReader::widgetFromFile(path)) group->addWidget(root);
  addChild(group, engine::ui::LayoutGroup::kZOrder, engine::ui::LayoutGroup::kTag);
  m_pLayoutGroup = group;

  m_pPanel = dynamic_cast<engine::ui::Container*>(group->getWidgetByName("Panel"));
  _PlacePanel(m_pPanel);
  return group;
}

void BattleStageResultLayer::_loadUIConf_NormalStageResultPauseLayer() {
  engine::ui::LayoutGroup* group = _loadPanel(kPauseLayout);
  if (!group) return;
  // The close button and the exit button share one handler, so closing the pause panel leaves the
  // battle; only the continue button resumes it.
  _AddTouchEventListener(group, "closeButton", this, &BattleStageResultLayer::menuBackCallback);
  _AddTouchEventListener(group, "retryButton", this, &BattleStageResultLayer::menuRetryCallback);
  _AddTouchEventListener(group, "ExitToMainButton", this, &BattleStageResultLayer::menuBackCallback);
  _AddTouchEventListener(group, "ContinueButton", this, &BattleStageResultLayer::menuContinueCallback);
  // The animation is started here at load time, while the show methods only switch visibility.
  engine::ui::LayoutAnimations::getInstance()->playAnimation(engine::ui::LayoutReader::bareName(kPauseLayout),
                                                             "Animation0");
  m_pPauseGroup = group;
}

void BattleStageResultLayer::_loadUIConf_NormalStageResultFailLayer() {
  engine::ui::LayoutGroup* group = _loadPanel(kFailLayout);
  if (!group) return;
  _AddTouchEventListener(group, "closeButton", this, &BattleStageResultLayer::menuBackCallback);
  _AddTouchEventListener(group, "retryButton", this, &BattleStageResultLayer::menuRetryCallback);
  // The failure panel offers sharing where the success panel offers the next stage.
  _AddTouchEventListener(group, "shareButton", this, &BattleStageResultLayer::menuShareCallback);
  engine::ui::LayoutAnimations::getInstance()->playAnimation(engine::ui::LayoutReader::bareName(kFailLayout),
                                                             "Animation0");
  m_pFailGroup = group;
}

void BattleStageResultLayer::_loadUIConf_NormalStageResultSuccessLayer() {
  engine::ui::LayoutGroup* group = _loadPanel(kSuccessLayout);
  if (!group) return;
  _AddTouchEventListener(group, "closeButton", this, &BattleStageResultLayer::menuBackCallback);
  _AddTouchEventListener(group, "retryButton", this, &BattleStageResultLayer::menuRetryCallback);
  _AddTouchEventListener(group, "nextButton", this, &BattleStageResultLayer::menuNextCallback);
  engine::ui::LayoutAnimations::getInstance()->playAnimation(
      engine::ui::LayoutReader::bareName(kSuccessLayout), "Animation0");
  m_pSuccessGroup = group;
}

void BattleStageResultLayer::_loadUIConf_EndlessStageResultSuccessLayer() {
  engine::ui::LayoutGroup* group = _loadPanel(kEndlessLayout);
  if (!group) return;
  _AddTouchEventListener(group, "closeButton", this, &BattleStageResultLayer::menuBackCallback);
  _AddTouchEventListener(group, "retryButton", this, &BattleStageResultLayer::menuRetryCallback);
  _AddTouchEventListener(group, "shareButton", this, &BattleStageResultLayer::menuShareCallback);
  engine::ui::LayoutAnimations::getInstance()->playAnimation(
      engine::ui::LayoutReader::bareName(kEndlessLayout), "Animation0");
  m_pEndlessGroup = group;
}

// Switches off each group as well as the layer. A show method turns on only its own group, so one
// left visible would appear together with it. Groups that were never loaded are null and are
// skipped.
void BattleStageResultLayer::hide() {
  for (engine::ui::LayoutGroup* group : {m_pPauseGroup, m_pFailGroup, m_pSuccessGroup, m_pEndlessGroup}) {
    if (!group) continue;
    group->setVisible(false);
    group->setTouchEnabled(false);
  }
  setVisible(false);
}

void BattleStageResultLayer::ShowPauseUI() {
  MyGKCenter::ShowFullAd();
  HideUI();
  m_pLayoutGroup = m_pPauseGroup;
  if (m_pPauseGroup) m_pPauseGroup->setVisible(true);
  // Happens even without a pause group, and the game is paused either way. While the layer is
  // visible, BattleLayer does not finish a failed stage.
  setVisible(true);
  TSingleton<G>::Instance()->on_game_pause();
}

void BattleStageResultLayer::ShowUI() {
  m_nShownResult = TSingleton<StageScoreClerk>::Instance()->getStageFinishResult();
  // Every result other than success counts as a failure for the ad, the panel and the sound.
  const bool won = m_nShownResult == GAME_STAGE_FINISH_SUCCESS;
  if (won) {
    MyGKCenter::ShowFullAd_Charboost();
  } else {
    MyGKCenter::ShowFullAd();
  }
  HideUI();
  m_pLayoutGroup = nullptr;

  m_pLayoutGroup = won ? m_pSuccessGroup : m_pFailGroup;
  PlaySound(won ? kWinSound : kLoseSound);
  // Replays and their tests see from the log how a stage ended.
  LOGI("BattleStageResultLayer show %s", won ? "success" : "failure");

  // The stage manager adds a won stage's points only after this, so the text shows the total before.
  m_nShownSteps =
      gm::GameWorld::HasInstance() ? gm::GameWorld::Instance()->GetSetting().GetValueInt("StageSteps", 0) : 0;
  m_nShownLives = TSingleton<CSPCEngine>::Instance()->m_nLives;
  if (m_pLayoutGroup) {
    m_pLayoutGroup->setVisible(true);
    // The cast gives null when the label is of another type, and the panel then shows without its
    // score text.
    if (auto* label =
            dynamic_cast<engine::ui::LabelBMFontWidget*>(m_pLayoutGroup->getWidgetByName(kScoreLabel))) {
      // The text takes its values by position, steps first and lives second, so this order must
      // match the string table.
      label->setText(
          GFormatText(gm::International::Get(kScoreLabel), {m_nShownSteps, m_nShownLives}).c_str());
    }
  }
  setVisible(true);
  TSingleton<G>::Instance()->on_game_pause();
}

// The sound plays when the finger goes down, but the action waits for the release; other phases do
// nothing. The state changes before the event is posted, so listeners already find EGS_Main.
// BattleLayer answers this event by pausing.
void BattleStageResultLayer::menuBackCallback(engine::ui::Widget*, TouchEventType type) {
  if (type == TouchEventType::kBegan) PlaySound(kPressSound);
  if (type != TouchEventType::kEnded) return;
  HideUI();
  gm::GameState::SetCurrentState(EGS_Main);
  TSingleton<gm::GameEventSystem>::Instance()->PostEvent(QZ_BATTLE_MENU_BACK);
}

void BattleStageResultLayer::menuRetryCallback(engine::ui::Widget*, TouchEventType type) {
  if (type == TouchEventType::kBegan) PlaySound(kPressSound);
  if (type != TouchEventType::kEnded) return;
  // The stage manager acts first and the panel is hidden last, so the panel ends up hidden
  // whatever the manager did with it. menuNextCallback keeps the same order.
  TSingleton<GStageMgr>::Instance()->retryStage();
  HideUI();
}

void BattleStageResultLayer::menuNextCallback(engine::ui::Widget*, TouchEventType type) {
  if (type == TouchEventType::kBegan) PlaySound(kPressSound);
  if (type != TouchEventType::kEnded) return;
  TSingleton<GStageMgr>::Instance()->startNextStage();
  HideUI();
}

// The phase is not looked at, so the game resumes on the first touch phase that arrives, without
// the press sound. This is the counterpart of the on_game_pause call in ShowPauseUI.
void BattleStageResultLayer::menuContinueCallback(engine::ui::Widget*, TouchEventType) {
  TSingleton<G>::Instance()->on_game_resume();
  HideUI();
}
