/*
 * Builds the battle controls and the number display from exported layouts, then keeps them in step
 * with the game. The base init calls loadUIConf, which places the groups before UpdateUI writes
 * the first values. Touches on the control buttons all reach one handler, which tells them apart
 * by tag, keeps the held flags and calls the hero directly. The numbers come the other way, read
 * from the world settings, the current stage and the hero engine whenever UpdateUI runs, so a
 * change shows only after the next call. Widget pointers may be null when a layout lacks that
 * widget.
 */
#include "Classes/Screens/BattleUILayer.h"

#include <algorithm>

#include "Classes/App/G.h"
#include "Classes/App/QZGameState.h"
#include "Classes/App/QZGameWorld.h"
#include "Classes/Screens/BattleStageResultLayer.h"
#include "Classes/Screens/GTextFormat.h"
#include "Classes/Sprite/CCharacterSprite.h"
#include "Classes/Sprite/CSPCEngine.h"
#include "Classes/Stage/GStage.h"
#include "Classes/Stage/GStageMgr.h"
#include "core/gmAudio.h"
#include "core/gmGameEvent.h"
#include "core/gmGameState.h"
#include "core/gmGameWorld.h"
#include "core/gmInternational.h"
#include "engine/director/Director.h"
#include "engine/log/Log.h"
#include "engine/ui/LayoutReader.h"

using engine::ui::TouchEventType;

BattleUILayer* BattleUILayer::sme = nullptr;
int BattleUILayer::_cur_game_mode = -1;

const char* const BattleUILayer::kBottonLayout = "data/Export/BattleLayer_Botton.json";
const char* const BattleUILayer::kTopRightLayout = "data/Export/BattleLayer_TopRight.json";
const char* const BattleUILayer::kTopLeftTipLayout = "data/Export/BattleLayer_TopLeft_Tip.json";
const char* const BattleUILayer::kTopLeftLayout = "data/Export/BattleLayer_TopLeft.json";
const char* const BattleUILayer::kPressSound = "data/res/sound/sample/menu_press.mp3";

namespace {

// The controls fade into the battle behind them.
const uint8_t kButtonOpacity = 80;
// What a press hands the hero; its own cool-downs decide whether it runs or jumps again.
const float kRunPress = 8.0f;
const float kJumpPress = 6.0f;
const char* const kBullets = "StageBulletsCurStage";

// Name lookups return the base widget type. The dynamic_cast gives null for a missing widget and
// for one of another class alike, so callers need just one test.
template <class W>
W* As(engine::ui::Widget* widget) {
  return dynamic_cast<W*>(widget);
}

// HasInstance is asked first, so merely reading a number never reaches for a world that does not
// exist yet. Callers must expect null.
gm::Setting* WorldSetting() {
  return gm::GameWorld::HasInstance() ? &gm::GameWorld::Instance()->GetSetting() : nullptr;
}

// Without a world the answer is 0, the same as for a key that is not set, so the labels show zeros
// instead of failing.
int SettingInt(const char* key) {
  gm::Setting* setting = WorldSetting();
  return setting ? setting->GetValueInt(key, 0) : 0;
}

// Looked up again at every touch, so a hero replaced between two touches is picked up. Null when
// there is no hero or the object is not a CCharacterSprite.
CCharacterSprite* Hero() {
  return dynamic_cast<CCharacterSprite*>(TSingleton<CSPCEngine>::Instance()->m_pSpc);
}

void PressSound() {
  gm::Audio::Instance()->PlayAudioSound(BattleUILayer::kPressSound, false);
}

void SetLabel(engine::ui::LabelBMFontWidget* label, const gm::TStringBase<char>& text) {
  if (label) label->setText(text.c_str());
}

}  // namespace

BattleUILayer::BattleUILayer() {
  Register(QZ_BATTLE_MENU_BACK);
  Register(QZ_LEAVE_BATTLELAYER);
  sme = this;
}

BattleUILayer::~BattleUILayer() {
  // If a second layer was created before this one is destroyed, sme already points to the newer
  // layer and has to stay as it is.
  if (sme == this) sme = nullptr;
}

bool BattleUILayer::init() {
  if (!GLayer::init()) return false;
  setTouchEnabled(false);
  LOGI("BattleUILayer create");
  return true;
}

bool BattleUILayer::loadUIConf() {
  _loadUIConf_Botton();
  _loadUIConf_TopRight();
  if (m_pGroupTip) m_pGroupTip->setVisible(false);
  // Has to follow the loading of the top-right group, which looks up the labels and life images.
  // Run earlier, every write would be dropped on a null pointer.
  UpdateUI();
  return true;
}

void BattleUILayer::update(float dt) {
  GLayer::update(dt);
  for (vq::DFrame& frame : m_frameButton) frame.tick();
}

void BattleUILayer::resume() {
  GLayer::resume();
  // The labels hold finished text, not links to the settings, so whatever changed while the layer
  // was paused has to be written again.
  UpdateUI();
}

// Null comes back only when the group itself cannot be created. If the layout gives no root
// widget, an empty group is still added and returned, so callers have to test each widget they
// look up as well as the group.
engine::ui::LayoutGroup* BattleUILayer::_loadGroup(const char* path) {
  engine::ui::LayoutGroup* group = engine::ui::LayoutGroup::create();
  if (!group) return nullptr;
  if (engine::ui::Widget* root = engine::ui::LayoutReader::widgetFromFile(path)) group->addWidget(root);
  addChild(group, engine::ui::LayoutGroup::kZOrder, engine::ui::LayoutGroup::kTag);
  return group;
}

void BattleUILayer::_loadUIConf_Botton() {
  engine::Director* director = engine::Director::getInstance();
  const engine::Size visible = director->getVisibleSize();
  const engine::Vec2 origin = director->getVisibleOrigin();
  // The buttons scale with the screen's height, whatever its width.
  const float a = visible.height / 4;

  engine::ui::LayoutGroup* group = _loadGroup(kBottonLayout);
  if (!group) return;
  if (engine::ui::Container* panel = As<engine::ui::Container>(group->getWidgetByName("Panel")))
    panel->setPosition(origin);

  struct Place {
    const char* name;
    int tag;
    float x;
  };
  // On a visible area of 960 by 640, a is 160: left sits at x 0, right at 160, attack at 640 and
  // jump at 800, so the jump button ends exactly at 960.
  const Place places[] = {{"leftButton", kTagLeft, 0},
                          {"rightButton", kTagRight, a},
                          {"upButton", kTagJump, visible.width - a},
                          {"attackButton", kTagAttack, visible.width - 2 * a}};
  engine::ui::Button* placed[4] = {};
  for (int i = 0; i < 4; ++i) {
    engine::ui::Button* button = As<engine::ui::Button>(group->getWidgetByName(places[i].name));
    if (!button) continue;
    button->addTouchEventListener(this, &BattleUILayer::menuDirTouchCallback);
    // This tag is what menuDirTouchCallback switches on and what GetButton matches, so it replaces
    // any tag from the layout file.
    button->setTag(places[i].tag);
    // With the anchor in the lower left corner, the x values above are left edges. A centred
    // anchor would push half of the left button off the screen.
    button->setAnchorPoint(engine::Vec2(0, 0));
    button->setContentSize(engine::Size(a, a));
    button->setOpacity(kButtonOpacity);
    button->setPosition(engine::Vec2(places[i].x, 0));
    placed[i] = button;
  }
  // A layout with "upButton_0" is the one-button layout: that button alone jumps.
  if (engine::ui::Button* one = As<engine::ui::Button>(group->getWidgetByName("upButton_0"))) {
    one->addTouchEventListener(this, &BattleUILayer::menuDirTouchCallback);
    one->setTag(kTagJump);
    // The hidden buttons stay in the group and keep their tags. GetButton also tests visibility,
    // so a request for kTagJump passes over the hidden upButton and finds upButton_0.
    for (engine::ui::Button* button : placed) {
      if (button) button->setVisible(false);
    }
  }
  m_pGroupBotton = group;
}

void BattleUILayer::_loadUIConf_TopRight() {
  engine::Director* director = engine::Director::getInstance();
  const engine::Size visible = director->getVisibleSize();
  const engine::Vec2 origin = director->getVisibleOrigin();

  engine::ui::LayoutGroup* group = _loadGroup(kTopRightLayout);
  if (!group) return;
  if (engine::ui::Container* panel = As<engine::ui::Container>(group->getWidgetByName("Panel"))) {
    const engine::Size size = panel->getContentSize();
    // A panel wider than the screen is aligned right and overflows on the left; a narrower one is
    // centred. With origin 0 and a width of 960, a 1136 wide panel goes to x -176 and an 800 wide
    // one to x 80.
    const float x = size.width > visible.width ? visible.width + origin.x - size.width
                                               : (visible.width - size.width) / 2 + origin.x;
    panel->setPosition(engine::Vec2(x, visible.height + origin.y - size.height));
  }
  m_pStageLabel = As<engine::ui::LabelBMFontWidget>(group->getWidgetByName("stageLabelBMFont"));
  m_pPointLabel = As<engine::ui::LabelBMFontWidget>(group->getWidgetByName("pointLabelBMFont"));
  m_pBulletLabel = As<engine::ui::LabelBMFontWidget>(group->getWidgetByName("bulletLabelBMFont"));
  for (int i = 0; i < kLives; ++i) {
    m_pLifeImage[i] =
        As<engine::ui::ImageView>(group->getWidgetByName(String::Format("life%dImageView", i).c_str()));
  }
  _AddTouchEventListener(group, "PauseButton", this, &BattleUILayer::menuPauseCallback);
  m_pGroupTopRight = group;
}

void BattleUILayer::_loadUIConf_TopLeft() {
  engine::Director* director = engine::Director::getInstance();
  const engine::Size visible = director->getVisibleSize();
  const engine::Vec2 origin = director->getVisibleOrigin();
  auto toTopLeft = [&](engine::ui::LayoutGroup* group) {
    engine::ui::Container* panel = As<engine::ui::Container>(group->getWidgetByName("Panel"));
    if (!panel) return;
    panel->setScale(1);
    panel->setPosition(engine::Vec2(origin.x, visible.height + origin.y - panel->getContentSize().height));
  };
  if (engine::ui::LayoutGroup* tip = _loadGroup(kTopLeftTipLayout)) {
    toTopLeft(tip);
    m_pTipLabel = As<engine::ui::LabelBMFontWidget>(tip->getWidgetByName("contextLabelBMFont"));
    m_pGroupTip = tip;
  }
  if (engine::ui::LayoutGroup* close = _loadGroup(kTopLeftLayout)) {
    toTopLeft(close);
    _AddTouchEventListener(close, "contextButton", this, &BattleUILayer::menuCloseTipCallback);
    m_pGroupTopLeft = close;
  }
}

void BattleUILayer::_loadUIConf_BottonRight() {
  engine::Director* director = engine::Director::getInstance();
  const engine::Size visible = director->getVisibleSize();
  const engine::Vec2 origin = director->getVisibleOrigin();
  engine::ui::LayoutGroup* group = _loadGroup(kBottonLayout);
  if (!group) return;
  if (engine::ui::Container* panel = As<engine::ui::Container>(group->getWidgetByName("Panel")))
    panel->setPosition(engine::Vec2(visible.width + origin.x - panel->getContentSize().width, origin.y));
  m_pGroupBottonRight = group;
}

void BattleUILayer::UpdateUI() {
  _updateKnightPanel();
  _updateBloodBar();
}

void BattleUILayer::_updateBloodBar() {
  // With no current stage the label keeps its previous text, while the points, bullets and lives
  // below are still refreshed.
  if (GStage* stage = TSingleton<GStageMgr>::Instance()->m_pCurStage)
    SetLabel(m_pStageLabel, String::Format("%d", stage->getStageId()));
  // The two counts are shown side by side and not added: 12 steps plus 3 in this stage reads
  // "12+3".
  SetLabel(m_pPointLabel,
           String::Format("%d+%d", SettingInt("StageSteps"), SettingInt("StageStepsCurStage")));
  SetLabel(m_pBulletLabel, String::Format("x%d", SettingInt(kBullets)));

  // Clamped to the number of images: 3 lives show images 0 to 2, 12 lives show all ten, and a
  // negative count shows none.
  const int lives = std::min(std::max(TSingleton<CSPCEngine>::Instance()->m_nLives, 0), kLives);
  for (int i = 0; i < kLives; ++i) {
    if (m_pLifeImage[i]) m_pLifeImage[i]->setVisible(i < lives);
  }
}

void BattleUILayer::_updateProcessLoadingBar() {
  if (!m_pProcessBar) return;
  GStage* stage = TSingleton<GStageMgr>::Instance()->m_pCurStage;
  const int percent = stage ? static_cast<int>(stage->getStageProcess() * 100) : 0;
  m_pProcessBar->setPercent(percent);
  if (m_pProcessLabel)
    SetLabel(m_pProcessLabel, GFormatText(gm::International::Get("BattleUIProcessLabel"), {percent}));
}

void BattleUILayer::_resetKnightPanel() {
  const int mode = TSingleton<G>::Instance()->getGameMode();
  if (mode != _cur_game_mode) _cur_game_mode = mode;
}

// Text and flag are stored before the panel is tested, so isTipVisible and getTip report the
// latest request whether or not a panel exists.
void BattleUILayer::ShowTip(String text) {
  m_strTip = text;
  m_bTipVisible = true;
  if (!m_pGroupTip) return;
  m_pGroupTip->setVisible(true);
  SetLabel(m_pTipLabel, text);
}

void BattleUILayer::HideTip() {
  m_bTipVisible = false;
  if (m_pGroupTip) m_pGroupTip->setVisible(false);
}

// Null before the bottom group is loaded. In the one-button layout a request for kTagRight also
// gives null, because that button is hidden there.
engine::ui::Button* BattleUILayer::GetButton(int tag) const {
  if (!m_pGroupBotton) return nullptr;
  for (const char* name : {"leftButton", "rightButton", "upButton", "attackButton", "upButton_0"}) {
    engine::ui::Button* button = As<engine::ui::Button>(m_pGroupBotton->getWidgetByName(name));
    if (button && button->getTag() == tag && button->isVisible()) return button;
  }
  return nullptr;
}

void BattleUILayer::menuDirTouchCallback(engine::ui::Widget* sender, TouchEventType type) {
  if (!sender) return;
  CCharacterSprite* hero = Hero();
  // In the one-button layout there is no left or right to choose, so each touch first sets the
  // hero's facing to 1.
  if (hero && As<engine::ui::Button>(_GetUIWidget(m_pGroupBotton, "upButton_0"))) hero->setFaceDirection(1);

  switch (sender->getTag()) {
    case kTagLeft:
      // Each phase of a touch on one direction clears the other direction's flag, so this handler
      // never leaves both set.
      m_bRightHeld = false;
      if (type == TouchEventType::kBegan) m_bLeftHeld = true;
      if (type == TouchEventType::kEnded) m_bLeftHeld = false;
      // Sent in every phase that arrives, the release included. The sign carries the direction: -8
      // here, 8 for the right button.
      if (hero) hero->MoveToCoord_b2world(-kRunPress, 0);
      break;
    case kTagRight:
      m_bLeftHeld = false;
      if (type == TouchEventType::kBegan) m_bRightHeld = true;
      if (type == TouchEventType::kEnded) m_bRightHeld = false;
      if (hero) hero->MoveToCoord_b2world(kRunPress, 0);
      break;
    case kTagJump:
      if (hero) hero->JumpToCoord(kJumpPress, 0);
      break;
    case kTagAttack: {
      // Only the first phase fires, so a press that moves and then lifts costs one bullet and not
      // several.
      if (type != TouchEventType::kBegan) break;
      // The shot comes out of the stage's stock, hero or not.
      const int bullets = SettingInt(kBullets);
      if (bullets <= 0) break;
      // WorldSetting() cannot be null here: without a world SettingInt returns 0 and the check
      // above has already left the case.
      WorldSetting()->SetValueInt(kBullets, bullets - 1);
      if (hero) hero->MeetShoot();
      break;
    }
    default:
      break;
  }
}

void BattleUILayer::menuPauseCallback(engine::ui::Widget*, TouchEventType type) {
  if (type == TouchEventType::kBegan) PressSound();
  // The panel belongs to another layer, so the release does nothing while no result layer is
  // alive.
  if (type == TouchEventType::kEnded && BattleStageResultLayer::sme)
    BattleStageResultLayer::sme->ShowPauseUI();
}

void BattleUILayer::menuCloseTipCallback(engine::ui::Widget*, TouchEventType type) {
  if (type == TouchEventType::kBegan) PressSound();
  if (type != TouchEventType::kEnded || !m_pGroupTip) return;
  if (m_pGroupTip->isVisible()) {
    HideTip();
  } else {
    m_pGroupTip->setVisible(true);
  }
}

void BattleUILayer::menuKnightCallback(engine::ui::Widget*, TouchEventType type) {
  if (type == TouchEventType::kBegan) PressSound();
}

void BattleUILayer::menuEatItemCallback(engine::ui::Widget*, TouchEventType type) {
  if (type == TouchEventType::kBegan) PressSound();
}

void BattleUILayer::menuCloseCallback(engine::ui::Widget*, TouchEventType) {
  // The state is set before the event is posted, so listeners are told only after the change to
  // the main state was requested. The touch phase is not tested: the first one to arrive already
  // leaves.
  gm::GameState::SetCurrentState(EGS_Main);
  TSingleton<gm::GameEventSystem>::Instance()->PostEvent(QZ_BATTLE_MENU_BACK);
}
