/*
 * Implements the widget kinds a layout can hold: their touch reactions, their pictures and their
 * drawing. A touch phase first updates the pressed look and then calls notify, which runs the
 * listener. Picture files pass through loadInto into a texture slot owned by the widget and
 * cleared in its destructor, and textured drawing ends in drawTexture, which stretches the picture
 * over the content size. That size comes from a picture or label unless it is set explicitly, with
 * rules that differ by kind.
 */
#include "engine/ui/Widget.h"

#include <algorithm>

#include "engine/render/Canvas.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/text/LabelBMFont.h"
#include "engine/ui/LayoutAnimation.h"

namespace engine {
namespace ui {

namespace {

template <class T>
T* Make(T* widget) {
  // Hands the creator's reference to the autorelease pool, so a caller that wants to keep the
  // widget must retain it or add it to a parent.
  widget->autorelease();
  return widget;
}

}  // namespace

// --- Widget ---

Widget* Widget::create() {
  return Make(new Widget());
}

Widget::Widget() {
  setAnchorPoint(Vec2(0.5f, 0.5f));
  setCascadeOpacityEnabled(true);
}

Widget::~Widget() {
  // The registry's pointer to this root is not retained, so it has to be withdrawn before the
  // widget is gone.
  if (m_layoutRoot) LayoutAnimations::getInstance()->forgetRoot(this);
}

// Searches depth first below this widget and does not test the widget itself. Children that are
// not widgets are skipped together with all they contain.
Widget* Widget::getChildByName(const std::string& name) const {
  for (Node* child : m_children) {
    Widget* w = dynamic_cast<Widget*>(child);
    if (!w) continue;
    if (w->getName() == name) return w;
    if (Widget* below = w->getChildByName(name)) return below;
  }
  return nullptr;
}

// Replaces an earlier listener and switches touch on as a side effect.
void Widget::addTouchEventListener(TouchListener listener) {
  m_listener = std::move(listener);
  m_touchEnabled = true;
}

bool Widget::hitTest(const Vec2& worldPoint) const {
  const Vec2 p = convertToNodeSpace(worldPoint);
  // The edges count as inside: a widget of 100 by 40 takes (100, 40) but not (100.5, 10).
  return p.x >= 0 && p.y >= 0 && p.x <= m_contentSize.width && p.y <= m_contentSize.height;
}

void Widget::notify(TouchEventType type) {
  if (m_listener) m_listener(this, type);
}

void Widget::touchBegan(const Vec2&) {
  onPressStateChanged(true);
  notify(TouchEventType::kBegan);
}

void Widget::touchMoved(const Vec2& worldPoint) {
  // The pressed look follows the finger off the widget and back on, while the listener gets the
  // move either way.
  onPressStateChanged(hitTest(worldPoint));
  notify(TouchEventType::kMoved);
}

void Widget::touchEnded(const Vec2& worldPoint) {
  // Tested before the press state changes, so the answer describes the widget as it was when the
  // finger lifted.
  const bool inside = hitTest(worldPoint);
  onPressStateChanged(false);
  notify(inside ? TouchEventType::kEnded : TouchEventType::kCanceled);
}

void Widget::touchCancelled() {
  onPressStateChanged(false);
  notify(TouchEventType::kCanceled);
}

void Widget::drawTexture(Canvas* canvas, const AffineTransform& transform, const Texture2D* texture,
                         float widthFraction, bool fromRight) const {
  // An empty texture slot is normal and draws nothing, so callers pass theirs unchecked.
  if (!canvas || !texture || texture->getPixelsWide() <= 0 || widthFraction <= 0) return;
  const float f = std::min(1.0f, widthFraction);
  const float w = m_contentSize.width, h = m_contentSize.height;
  // Position and texture coordinates are cut by the same fraction, so the picture is cropped and
  // not squeezed. At width 200 and fraction 0.25, the left part covers x 0 to 50 with u 0 to 0.25,
  // and the right part x 150 to 200 with u 0.75 to 1.
  const float x0 = fromRight ? w * (1 - f) : 0, x1 = fromRight ? w : w * f;
  const float u0 = fromRight ? 1 - f : 0, u1 = fromRight ? 1 : f;
  const Color4B color(m_displayedColor, m_displayedOpacity);
  // The v coordinate runs against y, 1 at the bottom and 0 at the top, because y points up while v
  // counts down from the picture's top row.
  const CanvasVertex quad[4] = {{transform.apply({x0, 0}), {u0, 1}, color},
                                {transform.apply({x1, 0}), {u1, 1}, color},
                                {transform.apply({x0, h}), {u0, 0}, color},
                                {transform.apply({x1, h}), {u1, 0}, color}};
  canvas->drawQuad(texture, quad, BlendMode::kNormal);
}

bool Widget::loadInto(Texture2D*& slot, const std::string& file) {
  // An empty name clears the slot and counts as success. A file that fails to load clears it too,
  // so the old picture does not stay, and the result is false.
  Texture2D* texture = file.empty() ? nullptr : TextureCache::getInstance()->addImage(file);
  RefAssign(slot, texture);
  return file.empty() || texture != nullptr;
}

// --- Container ---

Container* Container::create() {
  Container* c = Make(new Container());
  // Set here and not in the constructor; it replaces the centred anchor of Widget, so children are
  // laid out from the container's corner.
  c->setAnchorPoint(Vec2(0, 0));
  return c;
}

Container::~Container() {
  RefClear(m_backgroundImage);
}

void Container::setBackgroundColor(const Color4B& color) {
  m_background = color;
}

bool Container::setBackgroundImage(const std::string& file) {
  return loadInto(m_backgroundImage, file);
}

void Container::draw(Canvas* canvas, const AffineTransform& transform) {
  // The image replaces the colour and is not drawn over it; the colour is used when no image is
  // loaded.
  if (m_backgroundImage) {
    drawTexture(canvas, transform, m_backgroundImage);
  } else if (m_background.a > 0 && canvas) {
    const float w = m_contentSize.width, h = m_contentSize.height;
    // This colour does not pass through drawTexture, so the displayed opacity is applied by hand:
    // alpha 200 at opacity 128 gives 100.
    const Color4B color(m_background.r, m_background.g, m_background.b,
                        uint8_t(m_background.a * m_displayedOpacity / 255));
    const CanvasVertex quad[4] = {{transform.apply({0, 0}), {0, 0}, color},
                                  {transform.apply({w, 0}), {0, 0}, color},
                                  {transform.apply({0, h}), {0, 0}, color},
                                  {transform.apply({w, h}), {0, 0}, color}};
    canvas->drawQuad(nullptr, quad, BlendMode::kNormal);
  }
}

// --- Button ---

Button* Button::create() {
  return Make(new Button());
}

Button::Button() {
  m_touchEnabled = true;
}

Button::~Button() {
  RefClear(m_normal);
  RefClear(m_pressedImage);
  RefClear(m_disabled);
}

void Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled) {
  loadTextureNormal(normal);
  loadTexturePressed(pressed);
  loadTextureDisabled(disabled);
}

bool Button::loadTextureNormal(const std::string& file) {
  const bool ok = loadInto(m_normal, file);
  // Calls Node's version on purpose: Button::setContentSize would set m_sizeSet, and the next
  // normal picture could then no longer change the size. The pressed and disabled pictures do not
  // affect the size.
  if (m_normal && !m_sizeSet) Node::setContentSize(m_normal->getContentSize());
  return ok;
}

bool Button::loadTexturePressed(const std::string& file) {
  return loadInto(m_pressedImage, file);
}

bool Button::loadTextureDisabled(const std::string& file) {
  return loadInto(m_disabled, file);
}

void Button::setContentSize(const Size& size) {
  m_sizeSet = true;
  Node::setContentSize(size);
}

void Button::draw(Canvas* canvas, const AffineTransform& transform) {
  const Texture2D* texture = m_normal;
  // Disabled goes before pressed, and a state without its own picture falls back, in the end to
  // the normal one.
  if (!m_enabled && m_disabled) {
    texture = m_disabled;
  } else if (m_pressed && m_pressedImage) {
    texture = m_pressedImage;
  }
  drawTexture(canvas, transform, texture);
}

// --- LabelBMFontWidget ---

LabelBMFontWidget* LabelBMFontWidget::create() {
  return Make(new LabelBMFontWidget());
}

void LabelBMFontWidget::setFntFile(const std::string& file) {
  m_fntFile = file;
  if (m_label) {
    // The label belongs to the child list, so the plain pointer must be cleared once it is
    // removed.
    removeChild(m_label, true);
    m_label = nullptr;
  }
  if (file.empty()) return;
  m_label = LabelBMFont::create(m_text, file);
  if (!m_label) return;
  // The label's lower left corner sits on the widget's origin, so the size copied by fitToLabel
  // covers it exactly.
  m_label->setAnchorPoint(Vec2(0, 0));
  addChild(m_label);
  fitToLabel();
}

void LabelBMFontWidget::setText(const std::string& text) {
  m_text = text;
  if (m_label) {
    m_label->setString(text);
    fitToLabel();
  }
}

// Needs a label; both callers check for it. A size set from outside lasts until the next change of
// text or font.
void LabelBMFontWidget::fitToLabel() {
  setContentSize(m_label->getContentSize());
}

// --- ImageView ---

ImageView* ImageView::create() {
  return Make(new ImageView());
}

ImageView::~ImageView() {
  RefClear(m_texture);
}

bool ImageView::loadTexture(const std::string& file) {
  const bool ok = loadInto(m_texture, file);
  // As with the button, Node's version keeps m_sizeSet false, so the size follows the picture
  // until one is set explicitly.
  if (m_texture && !m_sizeSet) Node::setContentSize(m_texture->getContentSize());
  return ok;
}

void ImageView::setContentSize(const Size& size) {
  m_sizeSet = true;
  Node::setContentSize(size);
}

void ImageView::draw(Canvas* canvas, const AffineTransform& transform) {
  drawTexture(canvas, transform, m_texture);
}

// --- CheckBox ---

CheckBox* CheckBox::create() {
  return Make(new CheckBox());
}

CheckBox::CheckBox() {
  m_touchEnabled = true;
}

CheckBox::~CheckBox() {
  RefClear(m_background);
  RefClear(m_cross);
}

void CheckBox::loadTextures(const std::string& background, const std::string& cross) {
  loadInto(m_background, background);
  loadInto(m_cross, cross);
  // The background alone gives the size, and the cross is stretched to the same area.
  if (m_background) Node::setContentSize(m_background->getContentSize());
}

void CheckBox::notify(TouchEventType type) {
  // Flipped before the listener runs, so it sees the new state. A touch lifted outside arrives as
  // cancelled and changes nothing.
  if (type == TouchEventType::kEnded) m_selected = !m_selected;
  Widget::notify(type);
}

void CheckBox::draw(Canvas* canvas, const AffineTransform& transform) {
  drawTexture(canvas, transform, m_background);
  if (m_selected) drawTexture(canvas, transform, m_cross);
}

// --- LoadingBar ---

LoadingBar* LoadingBar::create() {
  return Make(new LoadingBar());
}

LoadingBar::~LoadingBar() {
  RefClear(m_texture);
}

bool LoadingBar::loadTexture(const std::string& file) {
  const bool ok = loadInto(m_texture, file);
  // A newly loaded picture resets the size each time, so a size of one's own has to be set after
  // loading.
  if (m_texture) setContentSize(m_texture->getContentSize());
  return ok;
}

void LoadingBar::setPercent(int percent) {
  m_percent = std::clamp(percent, 0, 100);
}

void LoadingBar::draw(Canvas* canvas, const AffineTransform& transform) {
  // At 35 percent the fraction is 0.35; at 0 drawTexture returns without drawing.
  drawTexture(canvas, transform, m_texture, m_percent / 100.0f, m_direction == Direction::kRight);
}

}  // namespace ui
}  // namespace engine
