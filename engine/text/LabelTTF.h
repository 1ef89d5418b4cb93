#pragma once
// A text node drawn with a TrueType font: the text is rendered once per change into a texture of
// its own and drawn as one quad, tinted by the node's colour.

#include <string>

#include "engine/nodes/Node.h"
#include "engine/text/TrueTypeFont.h"

namespace engine {

class Texture2D;

class LabelTTF : public Node {
 public:
  // fontName: a family ("Arial") or a font file. dimensions.width above 0 wraps the text; a
  // dimensions height above 0 fixes the content height. Null with a log line when the font is missing.
  static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize,
                          const Size& dimensions = Size(), TextAlignment alignment = TextAlignment::kLeft);
  ~LabelTTF() override;

  void setString(const std::string& text);
  const std::string& getString() const { return m_text; }
  const std::string& getFontName() const { return m_fontName; }
  float getFontSize() const { return m_fontSize; }
  Texture2D* getTexture() const { return m_texture; }

  void draw(Canvas* canvas, const AffineTransform& transform) override;

 protected:
  LabelTTF() = default;
  bool initWithFont(const std::string& text, const std::string& fontName, float fontSize,
                    const Size& dimensions, TextAlignment alignment);

 private:
  bool rerender();

  std::string m_text;
  std::string m_fontName;
  float m_fontSize = 0;
  Size m_dimensions;
  TextAlignment m_alignment = TextAlignment::kLeft;
  Texture2D* m_texture = nullptr;  // retained; null for empty text
};

}  // namespace engine
