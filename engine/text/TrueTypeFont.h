#pragma once
// TrueType text through SDL_ttf. Labels ask for a font by the name the game uses ("Arial") or by a
// .ttf/.ttc file; family names map to the fonts installed with the game's packages, and text the
// chosen font cannot show (Chinese) falls back to the CJK font.

#include <cstdint>
#include <string>
#include <vector>

#include "BMFontConfiguration.h"

namespace engine {

// Text drawn white on transparent (straight alpha, RGBA8, rows top first); labels tint it.
struct RenderedText {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

class TrueTypeFont {
 public:
  // Font file for a family name or file name; empty with a log line when there is none.
  static std::string resolve(const std::string& fontName);
  // The installed CJK font used when the asked one lacks a character of the text.
  static std::string cjkFallback();

  // Renders UTF-8 text; "\n" breaks lines, maxWidth above 0 wraps at that many pixels and the lines
  // are aligned. False with a log line when the font cannot be found or opened.
  static bool render(const std::string& fontName, int size, const std::string& utf8, int maxWidth,
                     TextAlignment alignment, RenderedText* out);

  // Closes every open font (tests, shutdown).
  static void closeAll();
};

}  // namespace engine
