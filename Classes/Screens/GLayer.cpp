/*
 * Gives screens their common start-up, visibility and widget helpers. Creation runs init(), which
 * hands over to the screen's own loadUIConf(); show() and hide() go through setVisible(), which
 * also drives the layout group when m_pLayoutGroup is set. The text helpers wrap a string by
 * counting columns over its bytes, then write it to a label. The lookups by name end in null, and
 * so in no change, when the group, the name or the kind of widget does not fit.
 */
#include "Classes/Screens/GLayer.h"

#include <algorithm>

#include "core/gmGameWorld.h"
#include "core/gmInternational.h"
#include "core/gmStringParas.h"
#include "engine/director/Director.h"
#include "engine/menus/MenuItem.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/text/LabelBMFont.h"

namespace {

// Bytes of one wide character in the texts we wrap; only its last byte takes a column.
const int kWideCharBytes = 3;
// The first line leaves room for the speaker's head.
const int kFirstLineShortening = 2;
// Joined before wrapping, so outside English these blanks count as two columns and can bring on a
// break themselves.
const char* const kBodyTail = "    ";

// Null for a null widget as well as for one of another kind, so callers need a single test.
engine::ui::LabelBMFontWidget* AsLabel(engine::ui::Widget* widget) {
  return dynamic_cast<engine::ui::LabelBMFontWidget*>(widget);
}

bool IsLanguageEnglish() {
  // Without a world the default language, English, holds.
  return !gm::GameWorld::HasInstance() || gm::GameWorld::Instance()->IsLanguageEnglish();
}

}  // namespace

bool GLayer::init() {
  if (!engine::Layer::init()) return false;
  // Called from here and not from a constructor, so the virtual call reaches the derived screen's
  // version.
  loadUIConf();
  return true;
}

void GLayer::update(float) {
  ++m_llFrameCount;
}

void GLayer::setVisible(bool visible) {
  engine::Layer::setVisible(visible);
  if (m_pLayoutGroup) {
    m_pLayoutGroup->setVisible(visible);
    m_pLayoutGroup->setTouchEnabled(visible);
  }
}

void GLayer::addChild(engine::Node* child) {
  engine::Layer::addChild(child);
}

void GLayer::addChild(engine::Node* child, int zOrder) {
  engine::Layer::addChild(child, zOrder);
}

void GLayer::addChild(engine::Node* child, int zOrder, int tag) {
  engine::Layer::addChild(child, zOrder, tag);
}

void GLayer::removeChild(engine::Node* child, bool cleanup) {
  engine::Layer::removeChild(child, cleanup);
}

void GLayer::show() {
  setVisible(true);
}

void GLayer::hide() {
  if (m_pLayoutGroup) m_pLayoutGroup->setVisible(false);
  // Goes through the virtual setVisible(), which also turns the group's touches off; hiding the
  // group alone would leave them on.
  setVisible(false);
}

GLayer::String GLayer::WrapText(const String& text, int maxPerLine) {
  String body = gm::StringParas::ReplaceNewLineCharString_N(text + kBodyTail);
  if (IsLanguageEnglish()) return body;

  String out;
  int line = 0;
  int items = 0;     // ASCII characters and wide characters on the line
  int nonAscii = 0;  // bytes of wide characters on the line
  for (int i = 0; i < body.length(); ++i) {
    // Unsigned, because bytes of wide characters would be negative in a signed char and fail the
    // test against 126.
    const unsigned char c = static_cast<unsigned char>(body[i]);
    out += static_cast<char>(c);
    if (c > 126) {
      ++nonAscii;
      // The first two bytes of a wide character are copied but not counted, so a break cannot
      // split it. This relies on every non-ASCII character being three bytes long.
      if (nonAscii % kWideCharBytes != 0) continue;
    } else if (c == '\n') {
      // A break in the text itself also ends the first line, so the line after it gets the full
      // width.
      ++line;
      items = 0;
      nonAscii = 0;
      continue;
    }
    ++items;
    const int wide = nonAscii / kWideCharBytes;
    // Halves round down: 3 wide and 5 ASCII characters make 8 items and 3 + 5 / 2 = 5 columns.
    // With maxPerLine 10 the first line breaks after 8 wide or 16 ASCII characters, later ones
    // after 10 or 20.
    const int width = wide + (items - wide) / 2;
    const int limit = line == 0 ? maxPerLine - kFirstLineShortening : maxPerLine;
    if (width >= limit) {
      out += '\n';
      ++line;
      items = 0;
      nonAscii = 0;
    }
  }
  return out;
}

void GLayer::SetLabelContext(engine::ui::LabelBMFontWidget* label, const String& text, const String& prefix,
                             const String& suffix, int maxPerLine) {
  if (!label) return;
  // The prefix and suffix are joined after wrapping, so their length is not counted and can make a
  // line wider than maxPerLine.
  label->setText((prefix + WrapText(text, maxPerLine) + suffix).c_str());
}

void GLayer::SetLabelContext(engine::LabelBMFont* label, const String& text, const String& speakerName,
                             const String& suffix, int maxPerLine) {
  if (!label) return;
  const String head = speakerName.empty() ? String("  ") : "[" + speakerName + "]  ";
  label->setString((head + WrapText(text, maxPerLine) + suffix).c_str());
}

engine::ui::Widget* GLayer::_GetUIWidget(engine::ui::LayoutGroup* group, const std::string& name) {
  return group ? group->getWidgetByName(name) : nullptr;
}

void GLayer::_ResetUILabelBMFontLanguageValue(engine::ui::LayoutGroup* group, const std::string& name,
                                              const String& text) {
  if (engine::ui::LabelBMFontWidget* label = AsLabel(_GetUIWidget(group, name))) label->setText(text.c_str());
}

void GLayer::_ResetUILabelBMFontLanguageValue(engine::ui::LayoutGroup* group, const std::string& name,
                                              int value) {
  _ResetUILabelBMFontLanguageValue(group, name, String::Format("%d", value));
}

void GLayer::_ResetUILabelBMFontLanguageValueToChild(engine::ui::Widget* parent, const std::string& name,
                                                     const String& text) {
  if (!parent) return;
  if (engine::ui::LabelBMFontWidget* label = AsLabel(parent->getChildByName(name)))
    label->setText(text.c_str());
}

// Meant for a label that still holds its key: a second call would look up the translated text as
// if it were a key.
void GLayer::_ResetUILabelBMFontLanguage(engine::ui::LabelBMFontWidget* label) {
  if (!label) return;
  // Get hands back a reference into the table (or to its argument): copy before setting.
  const String key(label->getStringValue().c_str());
  const String text = gm::International::Get(key);
  label->setText(text.c_str());
}

void GLayer::_ResetUILabelBMFontLanguage(engine::ui::LayoutGroup* group, const std::string& name) {
  _ResetUILabelBMFontLanguage(AsLabel(_GetUIWidget(group, name)));
}

void GLayer::_SetBackGround(const String& path) {
  engine::Sprite* sprite = engine::Sprite::create(path.c_str());
  // Leaves before anything is changed, so the old background and its recorded size stay together.
  if (!sprite || !sprite->getTexture()) return;
  const engine::Size size = sprite->getTexture()->getContentSize();
  // Half the size puts the picture's corner on the origin, as a sprite is placed by its centre.
  sprite->setPosition(engine::Vec2(size.width / 2, size.height / 2));
  addChild(sprite);
  m_BackGroundSize = size;
  // The old sprite is removed before the pointer moves on; otherwise it would stay a child with
  // nothing left to find it by.
  if (m_pBackGround) removeChild(m_pBackGround, true);
  m_pBackGround = sprite;
}

void GLayer::_SetLabelRect(engine::LabelBMFont* label, float x, float y, float width, float) {
  if (!label) return;
  label->setWidth(width);
  label->setPosition(engine::Vec2(x, y));
}

void GLayer::_PlacePanel(engine::ui::Widget* panel) {
  static const float kWideScreen = 1.775f;
  static const float kWideRow = 1280.0f;
  static const float kWideMargin = 100.0f;
  static const float kPanelWidth = 1080.0f;
  if (!panel) return;
  engine::Director* director = engine::Director::getInstance();
  const engine::Size visible = director->getVisibleSize();
  const engine::Vec2 origin = director->getVisibleOrigin();
  // The longer side is taken as the width, whichever way round the view reports its sides.
  const float longer = std::max(visible.width, visible.height);
  const float shorter = std::min(visible.width, visible.height);
  // The test on shorter avoids a division by zero and sends an empty view to the other branch. At
  // 1280 by 720 the ratio is about 1.778, so x is 100 from the origin; at 1024 by 768 it is about
  // 1.333 and x is (1024 - 1080) / 2 = -28.
  if (shorter > 0 && longer / shorter > kWideScreen) {
    panel->setPosition(engine::Vec2(origin.x + kWideMargin + (longer - kWideRow) / 2, origin.y));
  } else {
    panel->setPosition(engine::Vec2(origin.x + (longer - kPanelWidth) / 2, origin.y));
  }
}

void GLayer::_SetMenuItemRect(engine::MenuItem* item, float x, float y, float, float) {
  if (!item) return;
  item->setPosition(engine::Vec2(x, y));
}
