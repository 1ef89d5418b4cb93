/*
 * Keeps a laid-out copy of its text and draws it as quads cut from the font's page textures.
 * initWithFont loads the font and its pages, and relayout then rebuilds the glyph list and content
 * size after each change, so draw only walks the stored list. The layout points into the font,
 * which the label holds for as long as it lives.
 */
#include "LabelBMFont.h"

#include "engine/log/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/text/QuadDrawing.h"

namespace engine {

LabelBMFont* LabelBMFont::create(const std::string& text, const std::string& fntFile, float width,
                                 TextAlignment alignment) {
  LabelBMFont* label = new LabelBMFont();
  if (!label->initWithFont(text, fntFile, width, alignment)) {
    // Deleted directly because the label has not been given to the autorelease pool yet.
    delete label;
    return nullptr;
  }
  label->autorelease();
  return label;
}

LabelBMFont::~LabelBMFont() {
  for (Texture2D*& page : m_pages) RefClear(page);
}

bool LabelBMFont::initWithFont(const std::string& text, const std::string& fntFile, float width,
                               TextAlignment alignment) {
  m_font = BMFontConfiguration::load(fntFile);
  if (!m_font) return false;
  for (const std::string& page : m_font->pages()) {
    Texture2D* texture = TextureCache::getInstance()->addImage(page);
    if (texture) texture->retain();
    // A failed page is stored as null rather than skipped, so the index stays equal to the page id
    // that draw looks up.
    m_pages.push_back(texture);
  }
  m_fntFile = fntFile;
  m_text = text;
  m_width = width;
  m_alignment = alignment;
  setAnchorPoint(Vec2(0.5f, 0.5f));
  relayout();
  return true;
}

// Needs m_font to be set. Only the first missing code point is logged, once per layout.
void LabelBMFont::relayout() {
  m_layout = m_font->layout(m_text, m_width, m_alignment);
  if (!m_layout.missing.empty()) {
    engine::log::EngineLog("LabelBMFont: %s has no glyph U+%04X", m_fntFile.c_str(), m_layout.missing[0]);
  }
  setContentSize(Size(m_layout.width, m_layout.height));
}

void LabelBMFont::setString(const std::string& text) {
  if (text == m_text) return;
  m_text = text;
  relayout();
}

void LabelBMFont::setWidth(float width) {
  m_width = width;
  relayout();
}

void LabelBMFont::setAlignment(TextAlignment alignment) {
  m_alignment = alignment;
  relayout();
}

void LabelBMFont::draw(Canvas* canvas, const AffineTransform& transform) {
  Color4B color(getDisplayedColor(), getDisplayedOpacity());
  for (const PlacedGlyph& p : m_layout.glyphs) {
    const BMFontGlyph& g = *p.glyph;
    Texture2D* page = size_t(g.page) < m_pages.size() ? m_pages[g.page] : nullptr;
    // Glyphs on a page that did not load are left out; the rest of the text still draws.
    if (!page) continue;
    DrawTextureQuad(canvas, page, transform, Rect(p.x, p.y, float(g.width), float(g.height)),
                    Rect(float(g.x), float(g.y), float(g.width), float(g.height)), color);
  }
}

}  // namespace engine
