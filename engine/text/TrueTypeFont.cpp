/*
 * Finds a font file for a name, opens it through SDL_ttf and renders text into a plain RGBA
 * buffer. render drives the rest: resolve gives the path, Open returns a cached font for that path
 * and size, and Covers decides whether the CJK font takes over. Open fonts belong to the cache, so
 * the pointers passed around here are borrowed and end with closeAll.
 */
#include "TrueTypeFont.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <utility>

#include "engine/log/Log.h"
#include "engine/storage/FileUtils.h"

namespace engine {

namespace {

const char* const kLiberation = "/usr/share/fonts/truetype/liberation2/";
const char* const kCjkFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// Open fonts by file and size; closed, and SDL_ttf shut, when the process ends.
struct FontCache {
  std::map<std::pair<std::string, int>, TTF_Font*> fonts;
  void closeAll() {
    for (auto& f : fonts) TTF_CloseFont(f.second);
    fonts.clear();
  }
  // Fonts are closed first because TTF_CloseFont must not run after TTF_Quit.
  ~FontCache() {
    closeAll();
    if (TTF_WasInit()) TTF_Quit();
  }
};

FontCache& Cache() {
  static FontCache s;
  return s;
}

std::string Lower(std::string s) {
  // The unsigned char parameter matters: tolower is undefined for negative values, which bytes of
  // UTF-8 names would be where char is signed.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

bool HasFontExtension(const std::string& name) {
  std::string l = Lower(name);
  return l.size() > 4 && (l.compare(l.size() - 4, 4, ".ttf") == 0 ||
                          l.compare(l.size() - 4, 4, ".ttc") == 0 || l.compare(l.size() - 4, 4, ".otf") == 0);
}

// One path at two sizes is two entries. SDL_ttf starts on the first open, and a failed open is not
// stored, so it is tried again next time.
TTF_Font* Open(const std::string& path, int size) {
  auto key = std::make_pair(path, size);
  auto& fonts = Cache().fonts;
  auto it = fonts.find(key);
  if (it != fonts.end()) return it->second;
  if (!TTF_WasInit() && TTF_Init() != 0) {
    engine::log::EngineLog("TTF: cannot start SDL_ttf: %s", TTF_GetError());
    return nullptr;
  }
  TTF_Font* font = TTF_OpenFont(path.c_str(), size);
  if (!font) {
    engine::log::EngineLog("TTF: cannot open %s: %s", path.c_str(), TTF_GetError());
    return nullptr;
  }
  fonts[key] = font;
  return font;
}

bool Covers(TTF_Font* font, const std::string& utf8) {
  for (uint32_t cp : BMFontConfiguration::decodeUtf8(utf8)) {
    // Line breaks are skipped because they need no glyph.
    if (cp != '\n' && cp != '\r' && !TTF_GlyphIsProvided32(font, cp)) return false;
  }
  return true;
}

}  // namespace

std::string TrueTypeFont::resolve(const std::string& fontName) {
  if (HasFontExtension(fontName)) {
    std::string full = FileUtils::getInstance()->fullPathForFilename(fontName);
    if (full.empty()) engine::log::EngineLog("TTF: no font file %s", fontName.c_str());
    return full;
  }
  // The game asks for "Arial"; Liberation Sans has the same metrics.
  static const std::map<std::string, const char*> kFamilies = {{"arial", "LiberationSans-Regular.ttf"}};
  // Keys are lower case, so "ARIAL" and "Arial" find the same entry.
  auto it = kFamilies.find(Lower(fontName));
  if (it == kFamilies.end()) {
    engine::log::EngineLog("TTF: unknown font %s", fontName.c_str());
    return std::string();
  }
  std::string path = std::string(kLiberation) + it->second;
  if (!FileUtils::getInstance()->isFileExist(path)) {
    engine::log::EngineLog("TTF: font %s is not installed (%s)", fontName.c_str(), path.c_str());
    return std::string();
  }
  return path;
}

std::string TrueTypeFont::cjkFallback() {
  return FileUtils::getInstance()->isFileExist(kCjkFont) ? kCjkFont : std::string();
}

bool TrueTypeFont::render(const std::string& fontName, int size, const std::string& utf8, int maxWidth,
                          TextAlignment alignment, RenderedText* out) {
  *out = RenderedText();
  if (size <= 0) {
    engine::log::EngineLog("TTF: bad size %d for %s", size, fontName.c_str());
    return false;
  }
  std::string path = resolve(fontName);
  if (path.empty()) return false;
  TTF_Font* font = Open(path, size);
  if (!font) return false;
  if (!Covers(font, utf8)) {
    std::string cjk = cjkFallback();
    TTF_Font* fallback = cjk.empty() ? nullptr : Open(cjk, size);
    // The switch is for the whole string, not per character, so Latin letters beside Chinese ones
    // also come from the CJK font. Without a usable fallback the asked font stays.
    if (fallback) font = fallback;
  }
  // Answered without rendering, since SDL_ttf reports an error for text of zero width.
  if (utf8.empty()) {
    out->height = TTF_FontLineSkip(font);
    return true;
  }
  // The alignment is stored in the shared font, so it is set before each render or the previous
  // caller's choice would carry over.
  TTF_SetFontWrappedAlign(font, alignment == TextAlignment::kCenter  ? TTF_WRAPPED_ALIGN_CENTER
                                : alignment == TextAlignment::kRight ? TTF_WRAPPED_ALIGN_RIGHT
                                                                     : TTF_WRAPPED_ALIGN_LEFT);
  SDL_Color white = {255, 255, 255, 255};
  // The wrap length is unsigned, so a negative width is raised to 0, which breaks only at line
  // breaks.
  SDL_Surface* drawn = TTF_RenderUTF8_Blended_Wrapped(font, utf8.c_str(), white, std::max(0, maxWidth));
  if (!drawn) {
    engine::log::EngineLog("TTF: cannot draw text in %s: %s", fontName.c_str(), TTF_GetError());
    return false;
  }
  // RGBA32 means the bytes lie in the order R, G, B, A on either endianness.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(drawn);
  if (!rgba) {
    engine::log::EngineLog("TTF: cannot convert text: %s", SDL_GetError());
    return false;
  }
  out->width = rgba->w;
  out->height = rgba->h;
  out->rgba.resize(size_t(rgba->w) * rgba->h * 4);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    // Rows are copied one by one because pitch may include padding, while the output is packed at
    // width times 4 bytes.
    const uint8_t* row = static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * rgba->pitch;
    std::copy(row, row + size_t(rgba->w) * 4, out->rgba.begin() + size_t(y) * rgba->w * 4);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return true;
}

// SDL_ttf itself stays started, so a later render just opens its font again.
void TrueTypeFont::closeAll() {
  Cache().closeAll();
}

}  // namespace engine
