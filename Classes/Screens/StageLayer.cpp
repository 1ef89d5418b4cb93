/*
 * Builds the stage buttons from a layout file, draws them for the current page and turns taps into
 * stage numbers. A stage number is the button's number plus ten times m_nPage; UpdateUI() and
 * menuStageCallback() both work it out from the same field, so a change of page has to be followed
 * by UpdateUI() or labels and taps disagree. The unlocked stage is read from the game world's
 * settings each time it is needed instead of being stored here. ms_bVisiable is static and so
 * outlives the layer.
 */
#include "Classes/Screens/StageLayer.h"

#include <algorithm>
#include <string>

#include "Classes/Stage/GStageMgr.h"
#include "core/gmAudio.h"
#include "core/gmGameWorld.h"
#include "core/gmSingleton.h"
#include "engine/director/Director.h"
#include "engine/log/Log.h"
#include "engine/ui/LayoutReader.h"

using engine::ui::TouchEventType;

StageLayer* StageLayer::sme = nullptr;
bool StageLayer::ms_bVisiable = false;
const char* const StageLayer::kLayout = "data/Export/StageLayer.json";
const char* const StageLayer::kPressSound = "data/res/sound/sample/menu_press.mp3";

namespace {

typedef gm::TStringBase<char> String;

// The back button's touch area, whatever its picture.
const float kBackWidth = 120.0f;
const float kBackHeight = 60.0f;

std::string ButtonName(int i) {
  return "stageButton_" + std::to_string(i);
}

// The unlocked stage: every stage up to it can be started.
int UnlockedStage() {
  // Without a game world the answer is the same as for an unset setting: stage 1 alone is open.
  if (!gm::GameWorld::HasInstance()) return 1;
  return gm::GameWorld::Instance()->GetSetting().GetValueInt(String("StageProcess"), 1);
}

void PlayPressSound() {
  gm::Audio::Instance()->PlayAudioSound(String(StageLayer::kPressSound), false);
}

}  // namespace

StageLayer::StageLayer()
    : m_strOpenImage("data/res/img/stageopen.png"),
      m_strPressedImage("data/res/img/stagelock.png"),
      m_strLockImage("data/res/img/stagelock.png") {
  sme = this;
}

StageLayer::~StageLayer() {
  if (sme == this) sme = nullptr;
}

bool StageLayer::init() {
  if (!GLayer::init()) return false;
  // This sets m_pLayoutGroup, through which UpdateUI() finds the buttons, so the order matters.
  _buildScreen();
  UpdateUI();
  return true;
}

void StageLayer::_buildScreen() {
  engine::ui::LayoutGroup* group = engine::ui::LayoutGroup::create();
  if (!group) return;
  // If the layout gives no root widget, the group stays empty but is still added and kept.
  if (engine::ui::Widget* root = engine::ui::LayoutReader::widgetFromFile(kLayout)) group->addWidget(root);
  addChild(group, engine::ui::LayoutGroup::kZOrder, engine::ui::LayoutGroup::kTag);
  m_pLayoutGroup = group;

  if (auto* panel = dynamic_cast<engine::ui::Container*>(_GetUIWidget(group, "Panel"))) _PlacePanel(panel);
  engine::ui::Widget* back = _AddTouchEventListener(group, "backButton", this, &StageLayer::menuBackCallback);
  if (back) back->setContentSize(engine::Size(kBackWidth, kBackHeight));
  _AddTouchEventListener(group, "pageupButton", this, &StageLayer::menuPageUpCallback);
  _AddTouchEventListener(group, "pagedownButton", this, &StageLayer::menuPageDownCallback);

  // Goes through all the names the layout may hold and skips the missing ones, so a layout with
  // fewer buttons works too. Names outside 1 to 20, "stageButton_0" among them, are hidden.
  for (int i = 0; i < kButtonNames; ++i) {
    auto* button = dynamic_cast<engine::ui::Button*>(_GetUIWidget(group, ButtonName(i)));
    if (!button) continue;
    button->addTouchEventListener(this, &StageLayer::menuStageCallback);
    if (i >= 1 && i <= kUsedButtons) {
      // The tag is how menuStageCallback() tells the buttons apart: "stageButton_7" gets 7, which
      // on page 2 means stage 27.
      button->setTag(i);
      button->setVisible(true);
      button->loadTextures(m_strLockImage.c_str(), m_strPressedImage.c_str(), m_strLockImage.c_str());
    } else {
      button->setVisible(false);
    }
  }
}

void StageLayer::UpdateUI() {
  const int unlocked = UnlockedStage();
  GStageMgr* stages = TSingleton<GStageMgr>::Instance();
  for (int i = 1; i <= kStagesPerPage; ++i) {
    auto* button = dynamic_cast<engine::ui::Button*>(_GetUIWidget(m_pLayoutGroup, ButtonName(i)));
    if (!button) continue;
    button->addTouchEventListener(this, &StageLayer::menuStageCallback);
    // Hidden first, so that each early continue below leaves the button out of sight: one without
    // a label, or one whose stage the manager has no data for.
    button->setVisible(false);
    // On page 2 button 3 shows stage 3 + 2 * 10 = 23.
    const int stage = i + m_nPage * kStagesPerPage;
    auto* label = dynamic_cast<engine::ui::LabelBMFontWidget*>(button->getChildByName("LabelBMFont"));
    if (!label) continue;
    label->setText(std::to_string(stage));
    if (!stages->getStageData(stage)) continue;
    button->setVisible(true);
    if (stage <= unlocked) {
      button->loadTextures(m_strOpenImage.c_str(), m_strPressedImage.c_str(), m_strLockImage.c_str());
      button->setOpacity(kOpenOpacity);
    } else {
      // Still enabled: the tap reaches menuStageCallback, which refuses it.
      button->loadTextures(m_strLockImage.c_str(), m_strLockImage.c_str(), m_strLockImage.c_str());
      button->setOpacity(kLockedOpacity);
    }
  }
}

void StageLayer::show() {
  ms_bVisiable = true;
  // Refreshed before it is shown, because the unlocked stage may have changed since the last
  // refresh.
  UpdateUI();
  if (m_pLayoutGroup) m_pLayoutGroup->setVisible(true);
  setVisible(true);
}

void StageLayer::hide() {
  if (m_pLayoutGroup) m_pLayoutGroup->setVisible(false);
  setVisible(false);
}

void StageLayer::menuStageCallback(engine::ui::Widget* sender, TouchEventType type) {
  if (type != TouchEventType::kEnded || !sender) return;
  const int tag = sender->getTag();
  engine::log::EngineLog("Load Stage %d", tag);
  // The same sum as in UpdateUI(), so the stage started is the one on the label. On page 1 tag 4
  // gives 14, which the next test refuses while the unlocked stage is 12.
  const int stage = tag + m_nPage * kStagesPerPage;
  if (stage > UnlockedStage()) return;
  TSingleton<GStageMgr>::Instance()->newStage(stage);
}

void StageLayer::menuBackCallback(engine::ui::Widget*, TouchEventType type) {
  if (type == TouchEventType::kBegan) {
    PlayPressSound();
  } else if (type == TouchEventType::kEnded) {
    hide();
    // hide() keeps the flag, so it has to be cleared here, or a rebuilt main scene would open the
    // selection again.
    ms_bVisiable = false;
  }
}

void StageLayer::menuPageUpCallback(engine::ui::Widget*, TouchEventType type) {
  if (type == TouchEventType::kBegan) {
    PlayPressSound();
  } else if (type == TouchEventType::kEnded && m_nPage > 0) {
    // The test above keeps the page from going below 0, so the first stage shown is never less
    // than 1.
    --m_nPage;
    UpdateUI();
  }
}

void StageLayer::menuPageDownCallback(engine::ui::Widget*, TouchEventType type) {
  if (type == TouchEventType::kBegan) {
    PlayPressSound();
  } else if (type == TouchEventType::kEnded &&
             TSingleton<GStageMgr>::Instance()->getStageData(m_nPage * kStagesPerPage + kStagesPerPage + 1)) {
    // The lookup above asks for the first stage of the next page, from page 0 stage 0 + 10 + 1 =
    // 11. Stage numbers must therefore run on without a gap at that place, or the pages behind it
    // cannot be reached.
    ++m_nPage;
    UpdateUI();
  }
}

// Unlike the back button this hides nothing; it changes just the flag.
void StageLayer::menuCloseCallback(engine::ui::Widget*, TouchEventType type) {
  if (type == TouchEventType::kBegan) {
    PlayPressSound();
  } else if (type == TouchEventType::kEnded) {
    ms_bVisiable = false;
  }
}
