/*
 * Renders its text into a private texture whenever the string changes and draws that texture as
 * one quad. Creation and setString both go through rerender, which swaps the texture and sets the
 * content size; draw then places the texture inside that box.
 */
#include "LabelTTF.h"

#include <cmath>

#include "engine/render/Texture2D.h"
#include "engine/text/QuadDrawing.h"

namespace engine {

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize,
                           const Size& dimensions, TextAlignment alignment) {
  LabelTTF* label = new LabelTTF();
  if (!label->initWithFont(text, fontName, fontSize, dimensions, alignment)) {
    delete label;
    return nullptr;
  }
  label->autorelease();
  return label;
}

LabelTTF::~LabelTTF() {
  RefClear(m_texture);
}

bool LabelTTF::initWithFont(const std::string& text, const std::string& fontName, float fontSize,
                            const Size& dimensions, TextAlignment alignment) {
  m_text = text;
  m_fontName = fontName;
  m_fontSize = fontSize;
  m_dimensions = dimensions;
  m_alignment = alignment;
  setAnchorPoint(Vec2(0.5f, 0.5f));
  // rerender reads the fields set above, so it comes last; its failure makes create return null.
  return rerender();
}

bool LabelTTF::rerender() {
  RenderedText out;
  // The size is rounded, 23.6 to 24, while the wrap width is cut to whole pixels. A failed render
  // leaves before the old texture is dropped, so the last picture and content size stay.
  if (!TrueTypeFont::render(m_fontName, int(std::lround(m_fontSize)), m_text, int(m_dimensions.width),
                            m_alignment, &out)) {
    return false;
  }
  RefClear(m_texture);
  // Empty text has a height but no width, so it gets no texture while its box keeps one line's
  // height.
  if (out.width > 0 && out.height > 0) {
    m_texture = Texture2D::createWithPixels(out.width, out.height, std::move(out.rgba));
    if (m_texture) m_texture->retain();
  }
  Size size(float(out.width), float(out.height));
  // A fixed dimension overrides the rendered one: 200 by 0 with a 120 by 48 picture gives a 200 by
  // 48 box.
  if (m_dimensions.width > 0) size.width = m_dimensions.width;
  if (m_dimensions.height > 0) size.height = m_dimensions.height;
  setContentSize(size);
  return true;
}

void LabelTTF::setString(const std::string& text) {
  if (text == m_text) return;
  m_text = text;
  rerender();
}

void LabelTTF::draw(Canvas* canvas, const AffineTransform& transform) {
  if (!m_texture) return;
  // The text sits at the top of its box and is placed across it as it was aligned.
  float w = float(m_texture->getPixelsWide()), h = float(m_texture->getPixelsHigh());
  const Size& box = getContentSize();
  float x = 0;
  if (m_alignment == TextAlignment::kCenter) x = (box.width - w) / 2;
  if (m_alignment == TextAlignment::kRight) x = box.width - w;
  // Text taller than a fixed box gets a negative y and runs out below it.
  DrawTextureQuad(canvas, m_texture, transform, Rect(x, box.height - h, w, h), Rect(0, 0, w, h),
                  Color4B(getDisplayedColor(), getDisplayedOpacity()));
}

}  // namespace engine
