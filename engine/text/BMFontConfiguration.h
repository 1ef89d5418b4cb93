#pragma once
// A bitmap font read from an AngelCode BMFont text file (.fnt) and the layout of text in it.
// Only the text flavour of the format is read: "info", "common", "page", "char" and "kerning" lines.
// Layout needs no texture, so labels know their size headless.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct BMFontGlyph {
  uint32_t id = 0;
  int x = 0, y = 0, width = 0, height = 0;  // rectangle on the page, pixels, y down
  int xoffset = 0, yoffset = 0;             // from the pen to the glyph's top-left
  int xadvance = 0;
  int page = 0;
};

enum class TextAlignment { kLeft, kCenter, kRight };

// One glyph placed by the layout, in the label's own space: origin bottom-left, y up.
struct PlacedGlyph {
  const BMFontGlyph* glyph;
  float x, y;  // bottom-left corner of the glyph's quad
  int line;
};

struct TextLayout {
  std::vector<PlacedGlyph> glyphs;
  float width = 0;  // content size
  float height = 0;
  int lines = 0;
  std::vector<uint32_t> missing;  // code points the font lacks, each once
};

class BMFontConfiguration {
 public:
  // Parses the .fnt file (found through FileUtils) once per process and keeps it; null with a log
  // line when the file is missing or is not a BMFont text file.
  static std::shared_ptr<const BMFontConfiguration> load(const std::string& fntFile);
  // Parses text already in memory; folder is where the page images are looked for.
  static std::shared_ptr<BMFontConfiguration> parse(const std::string& text, const std::string& folder,
                                                    std::string* error);
  // Forgets every loaded font (tests).
  static void purgeCache();

  const BMFontGlyph* glyph(uint32_t codePoint) const;
  int kerning(uint32_t first, uint32_t second) const;
  int lineHeight() const { return m_lineHeight; }
  int base() const { return m_base; }
  int fontSize() const { return m_fontSize; }
  // Page images, by page id, as paths next to the .fnt file.
  const std::vector<std::string>& pages() const { return m_pages; }

  // Lays UTF-8 text out: "\n" breaks a line; a width above 0 wraps lines at spaces (a word longer
  // than the width is split between characters, which is how Chinese text wraps) and aligns each
  // line inside that width; a width of 0 keeps lines as they are and aligns them inside the
  // widest. Malformed UTF-8 bytes count as U+FFFD.
  TextLayout layout(const std::string& utf8, float width, TextAlignment alignment) const;

  static std::vector<uint32_t> decodeUtf8(const std::string& utf8);

 private:
  std::map<uint32_t, BMFontGlyph> m_glyphs;
  std::map<uint64_t, int> m_kernings;
  std::vector<std::string> m_pages;
  int m_lineHeight = 0;
  int m_base = 0;
  int m_fontSize = 0;
};

}  // namespace engine
