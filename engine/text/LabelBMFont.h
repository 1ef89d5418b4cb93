#pragma once
// A text node drawn from a bitmap font: one textured quad per glyph, laid out on every change of
// text, width or alignment, so its content size is known without drawing (headless too).

#include <memory>
#include <string>
#include <vector>

#include "engine/nodes/Node.h"
#include "engine/text/BMFontConfiguration.h"

namespace engine {

class Texture2D;

class LabelBMFont : public Node {
 public:
  // Null with a log line when the font file is missing or broken. A width above 0 wraps the text.
  static LabelBMFont* create(const std::string& text, const std::string& fntFile, float width = 0,
                             TextAlignment alignment = TextAlignment::kLeft);
  ~LabelBMFont() override;

  void setString(const std::string& text);
  const std::string& getString() const { return m_text; }
  void setWidth(float width);
  float getWidth() const { return m_width; }
  void setAlignment(TextAlignment alignment);
  TextAlignment getAlignment() const { return m_alignment; }
  const std::string& getFntFile() const { return m_fntFile; }
  const BMFontConfiguration* getConfiguration() const { return m_font.get(); }
  // The glyphs as last laid out, in the label's space.
  const TextLayout& getLayout() const { return m_layout; }

  void draw(Canvas* canvas, const AffineTransform& transform) override;

 protected:
  LabelBMFont() = default;
  bool initWithFont(const std::string& text, const std::string& fntFile, float width,
                    TextAlignment alignment);

 private:
  void relayout();

  std::string m_text;
  std::string m_fntFile;
  float m_width = 0;
  TextAlignment m_alignment = TextAlignment::kLeft;
  std::shared_ptr<const BMFontConfiguration> m_font;
  std::vector<Texture2D*> m_pages;  // retained, by page id; null when a page failed to load
  TextLayout m_layout;
};

}  // namespace engine
