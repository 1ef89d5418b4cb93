/*
 * Builds the dialog's nodes once in loadUIConf and offers methods to show, hide, empty and extend
 * them. It holds no story state: taps on the full-screen button and on Yes and No go on to the
 * current dialog of CDialogManager. Comma-separated commands add, change and remove 2D models,
 * with field 3 as the tag that links a later command to its model. A node whose file cannot be
 * loaded leaves a null member, so the visibility methods check each pointer.
 */
#include "Classes/Screens/NPCDialogLayer.h"

#include "Classes/App/GScene.h"
#include "Classes/App/QZGameState.h"
#include "Classes/App/QZGameWorld.h"
#include "Classes/Screens/CNPCDialog.h"
#include "Ombrix/ombrix2d/gmModel2d.h"
#include "Ombrix/ombrix2d/ui/gmMenuItemTextBtn.h"
#include "core/gmGameEvent.h"
#include "core/gmGameState.h"
#include "core/gmInternational.h"
#include "core/gmPathCheck.h"
#include "core/gmSingleton.h"
#include "core/gmStringParas.h"
#include "engine/director/Director.h"
#include "engine/log/Log.h"
#include "engine/menus/Menu.h"
#include "engine/menus/MenuItemImage.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/text/LabelBMFont.h"

typedef gm::StringParas::StringArray StringArray;

NPCDialogLayer* NPCDialogLayer::sme = nullptr;

namespace {

const char kFont[] = "data/ui/KaiTi24.fnt";
const char kModelFolder[] = "data/res/world2d/2dmodel/";
// The z values layer the screen: backs at 3, models at 6, and the speech strips and labels at
// 20000, in front of both.
const int kFrontZ = 20000;
const int kBackZ = 3;
const int kModelZ = 6;
// 178 of 255, about 70 percent opaque, so what lies behind still shows through.
const uint8_t kBackOpacity = 178;

// The sprite starts hidden, so building the screen shows no back until something turns it on. A
// file that gives no sprite returns null and adds nothing.
engine::Sprite* MakeSprite(engine::Node* parent, const char* file, const engine::Vec2& at, int z) {
  engine::Sprite* sprite = engine::Sprite::create(file);
  if (!sprite) return nullptr;
  sprite->setPosition(at);
  sprite->setVisible(false);
  parent->addChild(sprite, z);
  return sprite;
}

// Scales a sprite over the whole view.
void FillView(engine::Sprite* sprite, const engine::Size& view) {
  if (!sprite) return;
  const engine::Rect& rect = sprite->getTextureRect();
  // An empty texture would divide by zero below. Otherwise each axis gets its own factor: a 480 by
  // 320 picture in a 960 by 640 view is scaled by 2 and 2, and other proportions are stretched.
  if (rect.size.width <= 0 || rect.size.height <= 0) return;
  sprite->setScale(view.width / rect.size.width, view.height / rect.size.height);
}

// Unlike MakeSprite this leaves the label visible; it starts with an empty text, and loadUIConf
// hides the two speaker labels itself.
engine::LabelBMFont* MakeLabel(engine::Node* parent, const engine::Vec2& at, float width) {
  engine::LabelBMFont* label = engine::LabelBMFont::create(std::string(), kFont, width);
  if (!label) return nullptr;
  label->setPosition(at);
  label->setColor(engine::Color3B(0, 0, 0));
  parent->addChild(label, kFrontZ);
  return label;
}

}  // namespace

NPCDialogLayer::NPCDialogLayer() {
  Register(QZ_BATTLE_MENU_BACK);
  sme = this;
}

// The holders are plain objects made with new, so they are deleted here; their sprites are
// children of the layer and must not be deleted with them.
NPCDialogLayer::~NPCDialogLayer() {
  delete m_pNpcPanel;
  delete m_pFace;
  delete m_pSpcPanel;
  if (sme == this) sme = nullptr;
}

bool NPCDialogLayer::init() {
  if (!GLayer::init()) return false;
  setTouchEnabled(false);
  LOGI("NPCDialogLayer create");
  return true;
}

// Must run once per layer: the portrait holders at the end are stored in raw pointers that a
// second run would overwrite.
bool NPCDialogLayer::loadUIConf() {
  engine::Director* director = engine::Director::getInstance();
  m_visibleSize = director->getVisibleSize();
  m_visibleOrigin = director->getVisibleOrigin();
  const engine::Vec2 origin = m_visibleOrigin;
  const engine::Size view = m_visibleSize;
  const engine::Vec2 centre(origin.x + view.width / 2, origin.y + view.height / 2);

  m_pBackground = MakeSprite(this, "data/res/img/background.png", centre, kBackZ);
  FillView(m_pBackground, view);
  m_pBackBlack = MakeSprite(this, "data/res/img/region/back_black.png", centre, kBackZ);
  FillView(m_pBackBlack, view);

  m_pTouchButton = engine::MenuItemImage::create(
      "data/res/img/region/back_trans.png", "data/res/img/region/back_trans.png", this,
      ENGINE_MENU_SELECTOR(NPCDialogLayer::menuBackgroundCallback));
  if (m_pTouchButton) {
    m_pTouchButton->setPosition(centre);
    // An eighth of the view as the scale factor makes a picture 8 units wide fill it: for a width
    // of 960 the factor is 120, and 120 times 8 is 960.
    m_pTouchButton->setScale(view.width * 0.125f, view.height * 0.125f);
    engine::Menu* menu = engine::Menu::createWithItem(m_pTouchButton);
    // With the menu at the origin, the button's position counts in the layer's own coordinates;
    // the answer menu below does the same.
    menu->setPosition(0, 0);
    addChild(menu, 0);
  }

  m_pBackDim = MakeSprite(this, "data/res/img/region/back_black.png", centre, kBackZ);
  if (m_pBackDim) {
    m_pBackDim->setScale(view.width * 0.125f, view.height * 0.125f);
    m_pBackDim->setOpacity(kBackOpacity);
  }
  const engine::Vec2 speech(centre.x, origin.y + 70);
  m_pBackPink = MakeSprite(this, "data/res/img/region/back_pink.png", speech, kFrontZ);
  if (m_pBackPink) {
    m_pBackPink->setScale(200, 20);
    m_pBackPink->setOpacity(kBackOpacity);
  }
  m_pBackBlue = MakeSprite(this, "data/res/img/region/back_blue.png", speech, kFrontZ);
  if (m_pBackBlue) {
    m_pBackBlue->setScale(view.width * 0.125f, 17);
    m_pBackBlue->setOpacity(kBackOpacity);
  }

  m_pWhisperLabel = MakeLabel(this, engine::Vec2(centre.x, centre.y - 100), view.width * 0.8f);
  // The two speaker labels sit at 7/12 and 5/12 of the width, one twelfth either side of the
  // middle: 560 and 400 in a view 960 wide.
  m_pNpcLabel =
      MakeLabel(this, engine::Vec2(origin.x + view.width * 0.5833334f, origin.y + 70), view.width * 0.7f);
  if (m_pNpcLabel) m_pNpcLabel->setVisible(false);
  m_pSpcLabel =
      MakeLabel(this, engine::Vec2(origin.x + view.width * 0.4166667f, origin.y + 70), view.width * 0.7f);
  if (m_pSpcLabel) m_pSpcLabel->setVisible(false);

  m_pYesButton =
      vq::CCMenuItemTextBtn::create(gm::International::Get(String("Yes")).c_str(), "data/res/img/btnback.png",
                                    kFont, this, ENGINE_MENU_SELECTOR(NPCDialogLayer::menuSelectCallback));
  m_pNoButton =
      vq::CCMenuItemTextBtn::create(gm::International::Get(String("No")).c_str(), "data/res/img/btnback.png",
                                    kFont, this, ENGINE_MENU_SELECTOR(NPCDialogLayer::menuSelectCallback));
  std::vector<engine::MenuItem*> answers;
  if (m_pYesButton) {
    // The tag is the answer that menuSelectCallback hands to the dialog: 0 for Yes, 1 for No.
    m_pYesButton->setTag(0);
    m_pYesButton->setPosition(origin.x + view.width - 210, origin.y + 40);
    answers.push_back(m_pYesButton);
  }
  if (m_pNoButton) {
    m_pNoButton->setTag(1);
    m_pNoButton->setPosition(origin.x + view.width - 80, origin.y + 40);
    answers.push_back(m_pNoButton);
  }
  engine::Menu* answerMenu = engine::Menu::create(answers);
  answerMenu->setPosition(0, 0);
  // Z 2 puts the answers above the full-screen button's menu at z 0.
  addChild(answerMenu, 2);
  setSelectBtnVisiable(false);

  // The three portrait holders share one picture; the screen never places them.
  CHeadModel** holders[] = {&m_pNpcPanel, &m_pFace, &m_pSpcPanel};
  for (CHeadModel** holder : holders) {
    engine::Sprite* sprite = MakeSprite(this, "data/res/img/region/back_pink.png", engine::Vec2(0, 0), 0);
    *holder = new CHeadModel(sprite);
  }
  return true;
}

// The parts are hidden as well as the layer, so showing the layer again does not bring back an old
// speaker or question.
void NPCDialogLayer::hide() {
  hideAll();
  GLayer::hide();
}

void NPCDialogLayer::_setHolderVisible(CHeadModel* holder, bool visible) {
  if (!holder) return;
  // The flag is set even without a sprite, so it records the wanted state, not what is drawn.
  holder->m_bVisible = visible;
  if (holder->m_pSprite) holder->m_pSprite->setVisible(visible);
}

void NPCDialogLayer::setNpcPanelVisiable(bool visible) {
  if (m_pNpcLabel) m_pNpcLabel->setVisible(visible);
  _setHolderVisible(m_pNpcPanel, visible);
}

void NPCDialogLayer::setSpcPanelVisiable(bool visible) {
  if (m_pSpcLabel) m_pSpcLabel->setVisible(visible);
  _setHolderVisible(m_pSpcPanel, visible);
}

void NPCDialogLayer::setNpcSpcFaceVisiable(bool visible) {
  _setHolderVisible(m_pFace, visible);
}

void NPCDialogLayer::setSelectBtnVisiable(bool visible) {
  if (m_pYesButton) m_pYesButton->setVisible(visible);
  if (m_pNoButton) m_pNoButton->setVisible(visible);
}

// Leaves the whisper label and the two full-view backs as they are; hideDialogPanel() covers
// those, but leaves Yes and No alone.
void NPCDialogLayer::hideAll() {
  setNpcPanelVisiable(false);
  setNpcSpcFaceVisiable(false);
  setSpcPanelVisiable(false);
  setSelectBtnVisiable(false);
}

void NPCDialogLayer::hideDialogPanel() {
  if (m_pWhisperLabel) m_pWhisperLabel->setVisible(false);
  if (m_pBackground) m_pBackground->setVisible(false);
  if (m_pBackBlack) m_pBackBlack->setVisible(false);
  setNpcPanelVisiable(false);
  setSpcPanelVisiable(false);
  setNpcSpcFaceVisiable(false);
}

// Empties the texts only; a visible label stays visible, with nothing in it.
void NPCDialogLayer::clear() {
  for (engine::LabelBMFont* label : {m_pWhisperLabel, m_pNpcLabel, m_pSpcLabel})
    if (label) label->setString(std::string());
}

vq::CCModel2d* NPCDialogLayer::_getModelByTag(int tag) const {
  for (engine::Node* child : getChildren()) {
    // A match on the tag is not enough, since other children may carry the same one; the search
    // goes on until a child is also a model.
    if (child->getTag() != tag) continue;
    if (auto* model = dynamic_cast<vq::CCModel2d*>(child)) return model;
  }
  return nullptr;
}

// Reads up to field 9, so the caller must have checked that there are at least 10 fields.
void NPCDialogLayer::_applyModelFields(vq::CCModel2d* model, const StringArray& fields) {
  if (!model) return;
  model->setPosition(m_visibleOrigin.x + m_visibleSize.width / 2,
                     m_visibleOrigin.y + m_visibleSize.height / 2);
  model->setLooks(fields[5].c_str());
  model->playAction(fields[6].c_str());
  // Only the low 8 bits count: 255 is fully opaque, 256 becomes 0 and 300 becomes 44.
  model->setOpacity(static_cast<uint8_t>(gm::StringParas::String2Int32(fields[9]) & 0xFF));
  // Starts the loop count again with a limit of one, so the action plays once.
  model->setLoopAmount(0);
  model->setLoopAmountLimit(1);
}

void NPCDialogLayer::addChildByDialogCommand(String command) {
  const StringArray fields = gm::StringParas::ParasLinkDataParam(command, String(","));
  if (fields.count() < 10) return;
  // The name comes from a data file: it must stay inside the model folder.
  if (!gm::IsSafeRelativePath(fields[4].c_str())) {
    LOGI("dialog model refused: %s", fields[4].c_str());
    return;
  }
  String path(kModelFolder);
  path.append(fields[4]);
  vq::CCModel2d* model = vq::CCModel2d::createWithFile(path.c_str());
  if (!model) return;
  model->set_layer(1);
  _applyModelFields(model, fields);
  // A tag already in use is not refused; later commands then reach the first model in child order
  // that carries it.
  addChild(model, kModelZ, gm::StringParas::String2Int32(fields[3]));
}

void NPCDialogLayer::delChildByDialogCommand(String command) {
  const StringArray fields = gm::StringParas::ParasLinkDataParam(command, String(","));
  // Only the tag in field 3 is read, so 4 fields are enough here, against 10 for adding or
  // changing.
  if (fields.count() < 4) return;
  // Only a model goes: the screen's own backs and labels share the default tag, and it keeps
  // pointers to them.
  if (vq::CCModel2d* model = _getModelByTag(gm::StringParas::String2Int32(fields[3]))) removeChild(model);
}

void NPCDialogLayer::setChildByDialogCommand(String command) {
  const StringArray fields = gm::StringParas::ParasLinkDataParam(command, String(","));
  if (fields.count() < 10) return;
  // With no model of that tag the lookup gives null, and the command does nothing.
  _applyModelFields(_getModelByTag(gm::StringParas::String2Int32(fields[3])), fields);
}

void NPCDialogLayer::menuBackgroundCallback(engine::Ref*) {
  // Taps are dropped while the scene is locked, so the dialog does not advance then.
  if (GScene::IsLocked()) return;
  TSingleton<CDialogManager>::Instance()->getDialog()->OnTouchDialogPanel();
}

void NPCDialogLayer::menuSelectCallback(engine::Ref* sender) {
  // The tag belongs to Node, so a sender of another kind, or null, is ignored.
  engine::Node* node = dynamic_cast<engine::Node*>(sender);
  if (!node) return;
  TSingleton<CDialogManager>::Instance()->getDialog()->OnSelectButtonClick(node->getTag());
}

void NPCDialogLayer::menuCloseCallback(engine::Ref*) {
  // The state is set before the event is posted, so whoever handles the event already finds the
  // main state.
  gm::GameState::SetCurrentState(EGS_Main);
  TSingleton<gm::GameEventSystem>::Instance()->PostEvent(QZ_BATTLE_MENU_BACK);
}
