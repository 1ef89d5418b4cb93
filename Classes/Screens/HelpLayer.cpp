/*
 * Shows a help page over the game and ties the game's pause to it. loadUIConf reads the screen
 * size, builds and places the layout and leaves it hidden, so it must run before ShowUI can do
 * anything. ShowUI slides the layer in and pauses the game; the back button leads to HideUI, which
 * hides it and resumes. m_pLayoutGroup stays null when the layout fails to load, and that is what
 * stops ShowUI from pausing.
 */
#include "Classes/Screens/HelpLayer.h"

#include <algorithm>

#include "Classes/App/G.h"
#include "Classes/App/QZGameWorld.h"
#include "core/gmAudio.h"
#include "core/gmSingleton.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/director/Director.h"
#include "engine/log/Log.h"
#include "engine/ui/LayoutReader.h"

HelpLayer* HelpLayer::sme = nullptr;
const char* const HelpLayer::kLayout = "data/Export/HelpLayer.json";
const char* const HelpLayer::kPressSound = "data/res/sound/sample/menu_press.mp3";

namespace {

// Above 16:9 the panel sits 88 pixels up; between 3:2 and 16:9 it is centred on a 960-high page.
const float kWideScreen = 1.775f;
const float kNarrowScreen = 1.5f;
const float kWideLift = 88.0f;
const float kPageHeight = 960.0f;

}  // namespace

HelpLayer::HelpLayer() {
  Register(QZ_BATTLE_MENU_BACK);
  sme = this;
}

HelpLayer::~HelpLayer() {
  if (sme == this) sme = nullptr;
}

bool HelpLayer::init() {
  if (!GLayer::init()) return false;
  setTouchEnabled(false);
  LOGI("HelpLayer create");
  return true;
}

bool HelpLayer::loadUIConf() {
  engine::Director* director = engine::Director::getInstance();
  // Size and origin are needed by _placePanel, which runs inside the layout call below.
  m_VisibleSize = director->getVisibleSize();
  m_VisibleOrigin = director->getVisibleOrigin();
  _loadUIConf_StageStartSplash();
  hide();
  return true;
}

void HelpLayer::_loadUIConf_StageStartSplash() {
  // Without its layout (the reader has said so) there is nothing to show, and no back button to
  // resume the game from, so ShowUI() must not pause it.
  engine::ui::Widget* root = engine::ui::LayoutReader::widgetFromFile(kLayout);
  if (!root) return;
  engine::ui::LayoutGroup* group = engine::ui::LayoutGroup::create();
  if (!group) return;
  group->addWidget(root);
  addChild(group, engine::ui::LayoutGroup::kZOrder, engine::ui::LayoutGroup::kTag);
  m_pHelpGroup = group;
  m_pLayoutGroup = group;
  // Null when the layout has no "Panel" or it is not a container; _placePanel then leaves the
  // layout as loaded.
  m_pPanel = dynamic_cast<engine::ui::Container*>(group->getWidgetByName("Panel"));
  _placePanel();
  _AddTouchEventListener(group, "backButton", this, &HelpLayer::menuBackCallback);
}

void HelpLayer::_placePanel() {
  if (!m_pPanel) return;
  // Dividing the longer side by the shorter gives the same ratio in portrait and landscape.
  const float longer = std::max(m_VisibleSize.width, m_VisibleSize.height);
  const float shorter = std::min(m_VisibleSize.width, m_VisibleSize.height);
  if (!(shorter > 0)) return;
  const float ratio = longer / shorter;
  // The two branches meet: 640 x 1136 has a ratio of 1.775, which is not above the limit, and
  // centring gives (1136 - 960) / 2 = 88, the same as the fixed lift for taller screens. At 1.5 or
  // below, as on 640 x 960, the panel keeps its place from the layout.
  if (ratio > kWideScreen) {
    m_pPanel->setPosition(engine::Vec2(m_VisibleOrigin.x, m_VisibleOrigin.y + kWideLift));
  } else if (ratio > kNarrowScreen) {
    m_pPanel->setPosition(
        engine::Vec2(m_VisibleOrigin.x, m_VisibleOrigin.y + (m_VisibleSize.height - kPageHeight) / 2));
  }
}

void HelpLayer::ShowUI() {
  if (!m_pLayoutGroup) return;
  UpdateUI();
  // From just off the right edge.
  setPosition(engine::Vec2(m_VisibleSize.width, 0));
  m_pLayoutGroup->setVisible(true);
  setVisible(true);
  // The second move has the same target as the first, so it only lets time pass; the end call
  // comes 0.5 + 1.5 = 2 seconds after the start.
  runAction(engine::Sequence::create(
      engine::MoveTo::create(kSlideTime, engine::Vec2(0, 0)),
      engine::MoveTo::create(kRestTime, engine::Vec2(0, 0)),
      engine::CallFuncN::create([this](engine::Node* node) { actionCloseActionCallBack(node, nullptr); })));
  TSingleton<G>::Instance()->on_game_pause();
}

void HelpLayer::HideUI() {
  hide();
  TSingleton<G>::Instance()->on_game_resume();
}

// Does not resume the game, because loadUIConf also calls it when nothing has been paused. Closing
// a shown panel has to go through HideUI.
void HelpLayer::hide() {
  for (engine::ui::LayoutGroup* group : {m_pHelpGroup, m_pExtraGroup}) {
    if (!group) continue;
    group->setVisible(false);
    group->setTouchEnabled(false);
  }
  setVisible(false);
}

void HelpLayer::menuBackCallback(engine::ui::Widget*, engine::ui::TouchEventType type) {
  if (type == engine::ui::TouchEventType::kBegan) {
    gm::Audio::Instance()->PlayAudioSound(kPressSound, false);
  } else if (type == engine::ui::TouchEventType::kEnded) {
    HideUI();
  }
}
