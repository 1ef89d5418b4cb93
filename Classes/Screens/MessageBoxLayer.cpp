/*
 * Loads two box layouts at creation and shows one at a time with the opener's texts. Both Show
 * calls end in _ShowBox, which closes what is open, fills the labels by widget name and pauses the
 * game. A tap comes back through a menu callback, which hides the box and then calls the matching
 * handler; the check box calls its own and leaves the box open. Closing a box does not empty the
 * handlers, so an opener has to clear or replace those of the box before, as the rating prompt
 * does.
 */
#include "Classes/Screens/MessageBoxLayer.h"

#include <algorithm>

#include "Classes/App/G.h"
#include "Classes/App/GKCenter.h"
#include "core/gmAudio.h"
#include "core/gmGameWorld.h"
#include "core/gmInternational.h"
#include "core/gmSingleton.h"
#include "engine/director/Director.h"
#include "engine/log/Log.h"
#include "engine/ui/LayoutAnimation.h"
#include "engine/ui/LayoutReader.h"

using engine::ui::TouchEventType;

MessageBoxLayer* MessageBoxLayer::sme = nullptr;
const char* const MessageBoxLayer::kOkCancelLayout = "data/Export/MessageBoxOkCancelCheck.json";
const char* const MessageBoxLayer::kOkLayout = "data/Export/MessageBoxOkCheck.json";
const char* const MessageBoxLayer::kPressSound = "data/res/sound/sample/menu_press.mp3";

namespace {

// The rating prompt's time, which no box uses.
const float kPromptTime = -1.0f;
// The prompt's guard and the confirm callback share this key; if it changed, players who had
// already confirmed would be asked again.
const char* const kRatedKey = "GoPingFenDone";

void PlayPressSound() {
  gm::Audio::Instance()->PlayAudioSound(MessageBoxLayer::kPressSound, false);
}

// A name that is not in the layout, or belongs to another kind of widget, makes the cast give
// null, and the text is skipped.
void SetLabel(engine::ui::LayoutGroup* group, const char* name, const gm::TStringBase<char>& text) {
  if (auto* label = dynamic_cast<engine::ui::LabelBMFontWidget*>(group->getWidgetByName(name)))
    label->setText(text.c_str());
}

// The animation is looked up by the layout's bare name, so the path must be that of the layout the
// shown group was loaded from.
void PlayBoxAnimation(const char* path) {
  engine::ui::LayoutAnimations::getInstance()->playAnimation(engine::ui::LayoutReader::bareName(path),
                                                             "Animation0");
}

// Null before the game world exists. The prompt then does not open, and the confirm callback
// stores nothing but still resumes the game.
gm::Setting* WorldSetting() {
  return gm::GameWorld::HasInstance() ? &gm::GameWorld::Instance()->GetSetting() : nullptr;
}

}  // namespace

MessageBoxLayer::MessageBoxLayer() {
  sme = this;
}

MessageBoxLayer::~MessageBoxLayer() {
  if (sme == this) sme = nullptr;
}

bool MessageBoxLayer::init() {
  if (!GLayer::init()) return false;
  LOGI("MessageBoxLayer create");
  return true;
}

bool MessageBoxLayer::loadUIConf() {
  engine::Director* director = engine::Director::getInstance();
  m_VisibleSize = director->getVisibleSize();
  m_VisibleOrigin = director->getVisibleOrigin();
  // The confirm layout is loaded last, so m_pLayoutGroup and m_pPanel point into it afterwards;
  // _ShowBox later moves m_pLayoutGroup, but not m_pPanel.
  m_pOkCancelGroup = _LoadBox(kOkCancelLayout);
  m_pOkGroup = _LoadBox(kOkLayout);
  // Has to follow both loads, because hide() reaches the groups through the two members set above.
  hide();
  return true;
}

engine::ui::LayoutGroup* MessageBoxLayer::_LoadBox(const char* path) {
  engine::ui::LayoutGroup* group = engine::ui::LayoutGroup::create();
  if (!group) return nullptr;
  if (Widget* root = engine::ui::LayoutReader::widgetFromFile(path)) group->addWidget(root);
  // Both groups get the same z and tag, so a lookup by tag could not tell them apart; the member
  // pointers do.
  addChild(group, engine::ui::LayoutGroup::kZOrder, engine::ui::LayoutGroup::kTag);
  m_pLayoutGroup = group;

  m_pPanel = dynamic_cast<engine::ui::Container*>(group->getWidgetByName("Panel"));
  _PlacePanel(m_pPanel);

  _AddTouchEventListener(group, "blankback", this, &MessageBoxLayer::menuBlankBackCallback);
  _AddTouchEventListener(group, "closeButton", this, &MessageBoxLayer::menuBackCallback);
  _AddTouchEventListener(group, "confirm_Button", this, &MessageBoxLayer::menuOkCallback);
  _AddTouchEventListener(group, "cancelButton", this, &MessageBoxLayer::menuCancelCallback);
  _AddTouchEventListener(group, "checkCheckBox", this, &MessageBoxLayer::menuCheckBoxCallback);
  PlayBoxAnimation(path);
  return group;
}

void MessageBoxLayer::update(float dt) {
  GLayer::update(dt);
  // The countdown stands still while the box is hidden, so a box closed by hand keeps its
  // remaining frames.
  if (!isVisible() || !m_AutoHide.running()) return;
  m_AutoHide.tick();
  if (m_AutoHide.finished()) hide();
}

void MessageBoxLayer::ShowMessageBoxOkCancel(float, const String& message, const String& title,
                                             const String& confirmText, const String& cancelText,
                                             const String& checkText) {
  _ShowBox(m_pOkCancelGroup, kOkCancelLayout, message, title, confirmText, &cancelText, checkText);
}

void MessageBoxLayer::ShowMessageBoxOk(float, const String& message, const String& title,
                                       const String& confirmText, const String& checkText) {
  // Period and remaining frames are both set again, so each confirm box starts from the full 60,
  // whatever an earlier one left.
  m_AutoHide.m_iPeriod = kAutoHideFrames;
  m_AutoHide.m_iRemaining = kAutoHideFrames;
  _ShowBox(m_pOkGroup, kOkLayout, message, title, confirmText, nullptr, checkText);
}

void MessageBoxLayer::_ShowBox(engine::ui::LayoutGroup* group, const char* path, const String& message,
                               const String& title, const String& confirmText, const String* cancelText,
                               const String& checkText) {
  // HideUI() also resumes the game, so it has to come before the pause at the end; the other way
  // round the box would stand over a running game.
  HideUI();
  m_pLayoutGroup = group;
  PlayBoxAnimation(path);
  if (group) {
    group->setVisible(true);
    SetLabel(group, "titleLabelBMFont", title);
    SetLabel(group, "messageLabelBMFont", message);
    SetLabel(group, "confirmLabelBMFont", confirmText);
    // A null cancelText, as ShowMessageBoxOk passes, gives the string table's "Cancel".
    SetLabel(group, "cancelLabelBMFont", cancelText ? *cancelText : gm::International::Get("Cancel"));
    auto* check = dynamic_cast<engine::ui::CheckBox*>(group->getWidgetByName("checkCheckBox"));
    auto* checkLabel = dynamic_cast<engine::ui::LabelBMFontWidget*>(group->getWidgetByName("checkLabel"));
    // The box and its label are switched together, and only when the layout has both; with one
    // missing, neither is touched.
    if (check && checkLabel) {
      const bool withCheck = !checkText.empty();
      check->setVisible(withCheck);
      checkLabel->setVisible(withCheck);
      if (withCheck) checkLabel->setText(checkText.c_str());
    }
  }
  setVisible(true);
  TSingleton<G>::Instance()->on_game_pause();
}

void MessageBoxLayer::HideUI() {
  hide();
  TSingleton<G>::Instance()->on_game_resume();
}

void MessageBoxLayer::hide() {
  // Either group is null when its creation failed, and the other must still be hidden.
  for (engine::ui::LayoutGroup* group : {m_pOkCancelGroup, m_pOkGroup}) {
    if (!group) continue;
    group->setVisible(false);
    group->setTouchEnabled(false);
  }
  setVisible(false);
}

void MessageBoxLayer::releaseResoures() {
  m_OkHandler.Clear();
  m_CancelHandler.Clear();
  m_CheckHandler.Clear();
}

void MessageBoxLayer::menuOkCallback(Widget*, TouchEventType type) {
  if (type == TouchEventType::kBegan) PlayPressSound();
  if (type != TouchEventType::kEnded) return;
  // Hiding comes before the handler, so a handler that opens another box keeps it; hiding
  // afterwards would close the new one.
  hide();
  m_OkHandler.Call(this);
}

void MessageBoxLayer::menuCancelCallback(Widget*, TouchEventType type) {
  if (type == TouchEventType::kBegan) PlayPressSound();
  if (type != TouchEventType::kEnded) return;
  hide();
  m_CancelHandler.Call(this);
}

void MessageBoxLayer::menuBackCallback(Widget*, TouchEventType type) {
  // A touch that begins here closes the box at once; its moves and release must not cancel again.
  if (type != TouchEventType::kBegan) return;
  hide();
  m_CancelHandler.Call(this);
}

void MessageBoxLayer::menuCheckBoxCallback(Widget*, TouchEventType type) {
  if (type == TouchEventType::kBegan) PlayPressSound();
  if (type == TouchEventType::kEnded) m_CheckHandler.Call(this);
}

void MessageBoxLayer::showIOSPingFenMessage() {
  gm::Setting* setting = WorldSetting();
  // Any stored value but 0 means the player has confirmed before. Cancelling stores nothing, so
  // the prompt can come again.
  if (!setting || setting->GetValueInt(String(kRatedKey), 0) != 0) return;
  MessageBoxLayer* box = sme;
  if (!box) return;
  // Drops the handlers of the last opener, which would otherwise run on this prompt's cancel or
  // check box.
  box->releaseResoures();
  box->ShowMessageBoxOkCancel(kPromptTime, gm::International::Get("GoPingFenPlease"), String(),
                              gm::International::Get("Ok"), gm::International::Get("Cancel"), String());
  box->m_OkHandler.Set(this, &MessageBoxLayer::menuMessageBoxIOSPingFenOkCallback);
  TSingleton<G>::Instance()->on_game_pause();
}

void MessageBoxLayer::menuMessageBoxIOSPingFenOkCallback(engine::Ref*, TouchEventType) {
  // Without a live GKCenter the app id passed is 0.
  GKCenter::GoPingFen(GKCenter::sme ? GKCenter::sme->getAppleAppID() : 0);
  if (gm::Setting* setting = WorldSetting()) {
    setting->SetValueInt(String(kRatedKey), 1);
    setting->SaveChanged();
  }
  TSingleton<G>::Instance()->on_game_resume();
}

void MessageBoxLayer::menuMessageBoxIOSPingFenCancelCallback(engine::Ref*) {
  TSingleton<G>::Instance()->on_game_resume();
}
