/*
 * Puts progress bars and floating labels on a node through the one GUI manager and takes them off
 * again. Both classes hold plain pointers to what the manager made, and destroy() hands these back
 * with the same node and nulls them. CHurtList::update() drives a number's life: it raises the
 * age, fades the label and deletes the number at the end. The height comes from the age as well,
 * but changes only when setPosion() is called again, so the owner has to place the number each
 * frame.
 */
#include "Classes/Sprite/CBloodBar.h"

#include <cstdio>

#include "Classes/Sprite/CSprite.h"
#include "Ombrix/ombrix2d/gmOmbrix.h"
#include "engine/base/Color.h"
#include "engine/nodes/Node.h"

namespace {

vq::CCGuiMgr& Gui() {
  return TSingleton<vq::COmbrix>::Instance()->m_guiMgr;
}

// The label a display kind shows: its text format, colour and life. False for a kind without label.
bool LabelOf(int displayKind, int camp, const char** format, engine::Color3B* colour, int* life) {
  const engine::Color3B kDarkRed(204, 25, 25);
  const engine::Color3B kRed(255, 0, 0);
  *life = CFlyInfo::kDamageLife;
  // The life already stands at the damage value here. The damage kinds return with it, the gain
  // kinds break out to the longer one, and an unknown kind keeps it although false is returned;
  // format and colour are then not set.
  switch (displayKind) {
    case CFlyInfo::DISPLAY_DAMAGE:
      *format = "-%d";
      *colour = camp == SIDE_HERO ? kDarkRed : kRed;
      return true;
    case CFlyInfo::DISPLAY_DAMAGE_DARK:
      *format = "-%d";
      *colour = kDarkRed;
      return true;
    case CFlyInfo::DISPLAY_DAMAGE_RED:
      *format = "-%d";
      *colour = kRed;
      return true;
    case CFlyInfo::DISPLAY_EXP:
      *format = "exp+%d";
      *colour = engine::Color3B(25, 25, 180);
      break;
    case CFlyInfo::DISPLAY_HP:
      *format = "hp+%d";
      *colour = engine::Color3B(25, 180, 25);
      break;
    case CFlyInfo::DISPLAY_MP:
      *format = "mp+%d";
      *colour = engine::Color3B(25, 25, 180);
      break;
    default:
      return false;
  }
  *life = CFlyInfo::kGainLife;
  return true;
}

}  // namespace

// --- blood bar ---

const char* const CBloodBar::kBackImage = "data/res/img/region/back_gray.png";
const char* const CBloodBar::kFirstImage = "data/res/img/region/back_pink.png";
const char* const CBloodBar::kSecondImage = "data/res/img/region/back_hardblue.png";

CBloodBar::CBloodBar() {
  init();
}

CBloodBar::CBloodBar(engine::Node* node, bool first, bool second) {
  init();
  // _makeBar() reads the node, the size and the initial value from the fields, so init() and this
  // line have to come before it.
  m_pNode = node;
  if (first) m_pFirstBar = _makeBar(kFirstImage, true);
  if (second) m_pSecondBar = _makeBar(kSecondImage, false);
}

vq::CCGuiProcessBar* CBloodBar::_makeBar(const char* fill, bool titled) {
  vq::CCGuiProcessBar* bar = Gui().addProcessBar(m_pNode, kBackImage, fill, 0.0f, 0.0f, m_fWidth, m_fHeight);
  // A null result ends up in the bar's field, and the other methods skip a null bar.
  if (!bar) return nullptr;
  bar->setPosition(0.0f, 0.0f);
  bar->setValue(static_cast<int>(m_fInitValue));
  bar->setTitleVisiable(titled);
  return bar;
}

CBloodBar::~CBloodBar() {
  destroy();
}

// Overwrites the bar pointers, so on an object with bars destroy() must run first; afterwards
// nothing here could take them off the node.
void CBloodBar::init() {
  m_pFirstBar = nullptr;
  m_pSecondBar = nullptr;
  m_fWidth = 20.0f;
  m_fHeight = 2.0f;
  m_fInitValue = 100.0f;
  m_strTitle.clear();
  m_pNode = nullptr;
}

void CBloodBar::setWidth(float width) {
  if (m_pFirstBar) m_pFirstBar->setWidth(width);
  if (m_pSecondBar) m_pSecondBar->setWidth(width);
  // Stored even when there is no bar, so getWidth() gives the last width set.
  m_fWidth = width;
}

void CBloodBar::setHeight(float height) {
  if (m_pFirstBar) m_pFirstBar->setHeight(height);
  if (m_pSecondBar) m_pSecondBar->setHeight(height);
  m_fHeight = height;
}

void CBloodBar::setZOrder(int z) {
  if (m_pFirstBar) m_pFirstBar->setZOrder(z);
  if (m_pSecondBar) m_pSecondBar->setZOrder(z);
}

void CBloodBar::setTitleOpacity(unsigned char opacity) {
  if (m_pFirstBar) m_pFirstBar->setTitleOpacity(opacity);
}

void CBloodBar::setProcessBarOpacity(unsigned char opacity) {
  if (m_pFirstBar) m_pFirstBar->setProcessBarOpacity(opacity);
}

void CBloodBar::hideTitle() {
  if (m_pFirstBar) m_pFirstBar->setTitleVisiable(false);
}

void CBloodBar::showTitle() {
  if (m_pFirstBar) m_pFirstBar->setTitleVisiable(true);
}

void CBloodBar::destroy() {
  if (m_pFirstBar) Gui().delProcessBar(m_pNode, m_pFirstBar);
  if (m_pSecondBar) Gui().delProcessBar(m_pNode, m_pSecondBar);
  // Nulled so that the destructor does nothing more after an explicit destroy().
  m_pFirstBar = nullptr;
  m_pSecondBar = nullptr;
}

// --- floating number ---

const char* const CFlyInfo::kFont = "data/ui/KristenITC_20.fnt";

CFlyInfo::CFlyInfo(engine::Node* node, int camp, int sourceKind, int displayKind, int number,
                   vq::Vector3 position)
    : m_nCamp(camp),
      m_nSourceKind(sourceKind),
      m_nNumber(number),
      m_nDisplayKind(displayKind),
      m_pNode(node) {
  const char* format = nullptr;
  engine::Color3B colour;
  // m_nLife is filled in even when there is no label, so such a number still ages and leaves its
  // list.
  if (LabelOf(displayKind, camp, &format, &colour, &m_nLife)) {
    // The longest text, "exp+" with an eleven-character number, needs 15 characters and the
    // terminator.
    char text[32];
    std::snprintf(text, sizeof(text), format, number);
    m_pLabel = Gui().addFlyLabel(node, text, kFont, colour, kFontSize);
  }
  // The age is still 0 from the member's initial value, so the label starts exactly 50 above y.
  setPosion(position.x, position.y);
  m_nAge = 0;
}

CFlyInfo::~CFlyInfo() {
  destroy();
}

void CFlyInfo::setPosion(CSprite* sprite) {
  if (sprite) setPosion(sprite->m_vPos.x, sprite->m_vPos.y);
}

void CFlyInfo::setPosion(float x, float y) {
  if (!m_pLabel) return;
  // For y 100 and age 20 the label stands at 100 + 50 + 30 = 180.
  m_pLabel->setPosition(x, static_cast<float>(y + 50.0 + 1.5 * m_nAge));
}

void CFlyInfo::setZOrder(int z) {
  if (m_pLabel) m_pLabel->setZOrder(z);
}

void CFlyInfo::destroy() {
  if (m_pLabel) Gui().delFlyLabel(m_pNode, m_pLabel);
  m_pLabel = nullptr;
}

// --- pending numbers ---

void CHurtList::addElement(CFlyInfo* info) {
  // The list takes ownership: the number must come from new, since update() and destroy() delete
  // it.
  push_back(info);
}

void CHurtList::update() {
  for (iterator it = begin(); it != end();) {
    CFlyInfo* info = *it;
    if (info->m_nAge < info->m_nLife) ++info->m_nAge;
    if (info->m_pLabel && info->m_nLife > 0) {
      // Taken after the age was raised: with life 70 and age 35 the share is 0.5 and the opacity
      // 127. At the end of life it reaches 0, and the number is removed in the same pass.
      float share = static_cast<float>(info->m_nLife - info->m_nAge) / static_cast<float>(info->m_nLife);
      info->m_pLabel->setOpacity(static_cast<unsigned char>(share * 255.0f));
    }
    if (info->m_nAge >= info->m_nLife) {
      info->destroy();
      // erase() gives the next position, so the loop must not step on by itself. The number leaves
      // the list before it is deleted, and the list never holds a dead pointer.
      it = erase(it);
      delete info;
    } else {
      ++it;
    }
  }
}

void CHurtList::destroy() {
  for (CFlyInfo* info : *this) {
    info->destroy();
    delete info;
  }
  // Emptied so that a second call, such as the one from the destructor, finds nothing to delete
  // twice.
  clear();
}
