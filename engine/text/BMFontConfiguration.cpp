/*
 * Turns the text of a .fnt file into glyph, kerning and page tables, and UTF-8 strings into
 * positioned glyphs. load resolves the name, looks in a process-wide cache and otherwise hands the
 * file's text to parse, which reads it line by line and returns either a complete font or null
 * with an error. layout decodes the string, breaks it into lines, sizes the box and then places
 * the glyphs from the tables. Placed glyphs point into the font's own glyph table, so the font has
 * to outlive its layouts.
 */
#include "BMFontConfiguration.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "engine/log/Log.h"
#include "engine/storage/FileUtils.h"

namespace engine {

namespace {

constexpr uint32_t kReplacement = 0xFFFD;

// Keyed by resolved path, so two names that lead to the same file share one font.
std::map<std::string, std::shared_ptr<const BMFontConfiguration>>& Cache() {
  static std::map<std::string, std::shared_ptr<const BMFontConfiguration>> s;
  return s;
}

// "tag key=value key="quoted value" ..." split into the tag and its pairs.
std::string SplitLine(const std::string& line, std::map<std::string, std::string>* pairs) {
  size_t i = 0, n = line.size();
  auto skipSpace = [&] {
    while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
  };
  skipSpace();
  size_t start = i;
  while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
  std::string tag = line.substr(start, i - start);
  // A key without "=" gets an empty value, and a repeated key keeps its last one.
  while (true) {
    skipSpace();
    if (i >= n) break;
    size_t k = i;
    while (i < n && line[i] != '=' && line[i] != ' ' && line[i] != '\t') ++i;
    std::string key = line.substr(k, i - k);
    std::string value;
    if (i < n && line[i] == '=') {
      ++i;
      if (i < n && line[i] == '"') {
        size_t close = line.find('"', i + 1);
        // An unclosed quote takes the rest of the line as the value.
        if (close == std::string::npos) close = n;
        value = line.substr(i + 1, close - i - 1);
        i = close < n ? close + 1 : n;
      } else {
        size_t v = i;
        while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        value = line.substr(v, i - v);
      }
    }
    (*pairs)[key] = value;
  }
  return tag;
}

// Leaves *out untouched on failure, so optional fields keep their defaults. "12px" is refused
// because strtol stops at the "p"; a number too large for long comes back clamped and then fails
// the range check.
bool GetInt(const std::map<std::string, std::string>& pairs, const char* key, int* out) {
  auto it = pairs.find(key);
  if (it == pairs.end() || it->second.empty()) return false;
  char* end = nullptr;
  long v = std::strtol(it->second.c_str(), &end, 10);
  if (*end != '\0' || v < -1000000 || v > 1000000) return false;
  *out = static_cast<int>(v);
  return true;
}

}  // namespace

std::shared_ptr<const BMFontConfiguration> BMFontConfiguration::load(const std::string& fntFile) {
  std::string full = FileUtils::getInstance()->fullPathForFilename(fntFile);
  if (full.empty()) {
    engine::log::EngineLog("BMFont: no font file %s", fntFile.c_str());
    return nullptr;
  }
  auto& cache = Cache();
  auto hit = cache.find(full);
  if (hit != cache.end()) return hit->second;
  std::string text;
  if (!FileUtils::getInstance()->getFileData(full, &text)) {
    engine::log::EngineLog("BMFont: cannot read %s", fntFile.c_str());
    return nullptr;
  }
  std::string error;
  std::shared_ptr<const BMFontConfiguration> font = parse(text, FileUtils::folderOf(full), &error);
  if (!font) {
    engine::log::EngineLog("BMFont: %s: %s", fntFile.c_str(), error.c_str());
    return nullptr;
  }
  // Only a good parse is stored, so a file that failed is tried again on the next call.
  cache[full] = font;
  return font;
}

// Holders of a shared_ptr keep their font alive; the next load parses the file anew.
void BMFontConfiguration::purgeCache() {
  Cache().clear();
}

std::shared_ptr<BMFontConfiguration> BMFontConfiguration::parse(const std::string& text,
                                                                const std::string& folder,
                                                                std::string* error) {
  auto font = std::make_shared<BMFontConfiguration>();
  bool common = false;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    std::map<std::string, std::string> kv;
    std::string tag = SplitLine(line, &kv);
    bool ok = true;
    if (tag == "info") {
      GetInt(kv, "size", &font->m_fontSize);
      font->m_fontSize = std::abs(font->m_fontSize);
    } else if (tag == "common") {
      ok = GetInt(kv, "lineHeight", &font->m_lineHeight) && font->m_lineHeight > 0;
      GetInt(kv, "base", &font->m_base);
      common = ok;
    } else if (tag == "page") {
      int id = -1;
      auto file = kv.find("file");
      ok = GetInt(kv, "id", &id) && id >= 0 && id < 256 && file != kv.end() && !file->second.empty() &&
           file->second.find("..") == std::string::npos && file->second[0] != '/';
      if (ok) {
        // Ids may arrive in any order or with gaps: id 2 alone gives three entries, the first two
        // empty.
        if (font->m_pages.size() <= size_t(id)) font->m_pages.resize(id + 1);
        font->m_pages[id] = folder + file->second;
      }
    } else if (tag == "char") {
      BMFontGlyph g;
      int id = -1;
      ok = GetInt(kv, "id", &id) && id >= 0 && GetInt(kv, "x", &g.x) && GetInt(kv, "y", &g.y) &&
           GetInt(kv, "width", &g.width) && GetInt(kv, "height", &g.height) && g.width >= 0 &&
           g.height >= 0 && GetInt(kv, "xadvance", &g.xadvance);
      GetInt(kv, "xoffset", &g.xoffset);
      GetInt(kv, "yoffset", &g.yoffset);
      GetInt(kv, "page", &g.page);
      g.id = static_cast<uint32_t>(id);
      if (ok) font->m_glyphs[g.id] = g;
    } else if (tag == "kerning") {
      int first = 0, second = 0, amount = 0;
      ok = GetInt(kv, "first", &first) && GetInt(kv, "second", &second) && GetInt(kv, "amount", &amount);
      // The pair is packed as first in the high 32 bits and second in the low 32, so 65 and 86
      // give 0x4100000056. kerning() must build its key the same way.
      if (ok) font->m_kernings[(uint64_t(uint32_t(first)) << 32) | uint32_t(second)] = amount;
    }
    // "chars", "kernings" and unknown tags carry nothing we need.
    if (!ok) {
      *error = "bad \"" + tag + "\" line " + std::to_string(number);
      return nullptr;
    }
  }
  if (!common) {
    *error = "no \"common\" line";
    return nullptr;
  }
  // Checked after the last line because a "char" line may come before its "page" line. A glyph
  // with no page value counts as page 0, and a gap in the page ids fails here as soon as a glyph
  // uses it.
  for (const auto& g : font->m_glyphs) {
    if (g.second.page < 0 || size_t(g.second.page) >= font->m_pages.size() ||
        font->m_pages[g.second.page].empty()) {
      *error = "glyph " + std::to_string(g.first) + " on a missing page";
      return nullptr;
    }
  }
  return font;
}

const BMFontGlyph* BMFontConfiguration::glyph(uint32_t codePoint) const {
  auto it = m_glyphs.find(codePoint);
  return it == m_glyphs.end() ? nullptr : &it->second;
}

int BMFontConfiguration::kerning(uint32_t first, uint32_t second) const {
  auto it = m_kernings.find((uint64_t(first) << 32) | second);
  return it == m_kernings.end() ? 0 : it->second;
}

std::vector<uint32_t> BMFontConfiguration::decodeUtf8(const std::string& utf8) {
  std::vector<uint32_t> out;
  size_t i = 0, n = utf8.size();
  while (i < n) {
    unsigned char c = utf8[i];
    // The lead byte tells how many continuation bytes follow; -1 marks a byte that cannot start a
    // sequence. The length test beside it keeps the loop below from reading past the end.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + extra >= n) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    // The mask leaves the payload bits of the lead byte. E4 B8 AD has two extra bytes, so 0xE4 &
    // 0x0F is 4, then 0x138, then 0x4E2D.
    uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    bool good = true;
    for (int k = 1; k <= extra; ++k) {
      unsigned char d = utf8[i + k];
      if ((d & 0xC0) != 0x80) {
        good = false;
        break;
      }
      cp = (cp << 6) | (d & 0x3F);
    }
    static const uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    // Overlong forms, surrogates and values above U+10FFFF are refused too: C0 80 decodes to 0,
    // below the two-byte minimum 0x80, and ends up as two replacement characters.
    if (!good || cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(kReplacement);
      ++i;  // resync on the next byte
      continue;
    }
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

TextLayout BMFontConfiguration::layout(const std::string& utf8, float width, TextAlignment alignment) const {
  TextLayout result;
  std::vector<uint32_t> text = decodeUtf8(utf8);

  // A prev of 0 means the start of a line, where no kerning applies. A code point without a glyph
  // adds no advance, which matches the placing loop below.
  auto advance = [this](uint32_t prev, uint32_t cp) {
    const BMFontGlyph* g = glyph(cp);
    return (g ? g->xadvance : 0) + (prev ? kerning(prev, cp) : 0);
  };
  // Pen width of a line without its trailing spaces.
  auto measure = [&](const std::vector<uint32_t>& line) {
    size_t end = line.size();
    while (end > 0 && line[end - 1] == ' ') --end;
    float w = 0;
    for (size_t k = 0; k < end; ++k) w += advance(k ? line[k - 1] : 0, line[k]);
    return w;
  };

  // 1. Break into lines.
  std::vector<std::vector<uint32_t>> lines(1);
  for (uint32_t cp : text) {
    if (cp == '\r') continue;
    if (cp == '\n') {
      lines.emplace_back();
      continue;
    }
    if (!glyph(cp) && std::find(result.missing.begin(), result.missing.end(), cp) == result.missing.end()) {
      result.missing.push_back(cp);
    }
    std::vector<uint32_t>& line = lines.back();
    line.push_back(cp);
    // A space never starts a wrap because measure ignores trailing ones, and a lone character
    // stays even when it is too wide, so each line holds something and the loop moves on.
    if (width <= 0 || cp == ' ' || line.size() == 1 || measure(line) <= width) continue;
    // Over the width: carry the last word over, or split the word when it fills the line alone.
    size_t space = line.size() - 1;
    while (space > 0 && line[space - 1] != ' ') --space;
    // With every advance 10 and a width of 40, "ab cd" overflows at "d": space stops at 3, "cd"
    // moves down and "ab " is trimmed to "ab". With no space in the line, only the newest
    // character moves.
    size_t cut = space > 0 ? space : line.size() - 1;
    std::vector<uint32_t> rest(line.begin() + cut, line.end());
    line.resize(cut);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    lines.push_back(std::move(rest));
    // The carried word may be too long on its own; all but its newest character fitted before.
    if (lines.back().size() > 1 && measure(lines.back()) > width) {
      lines.back().pop_back();
      lines.push_back({cp});
    }
  }
  // Empty text has no lines and a height of 0, while a single "\n" gives two empty lines.
  if (text.empty()) lines.clear();

  // 2. Size the box.
  std::vector<float> widths;
  float widest = 0;
  for (const auto& line : lines) {
    widths.push_back(measure(line));
    widest = std::max(widest, widths.back());
  }
  result.lines = static_cast<int>(lines.size());
  result.width = width > 0 ? width : widest;
  result.height = static_cast<float>(result.lines * m_lineHeight);

  // 3. Place the glyphs, top line first, y up.
  for (size_t li = 0; li < lines.size(); ++li) {
    float pen = 0;
    // The slack goes half to the left: a 60 wide line in a box of 100 starts at 20.
    if (alignment == TextAlignment::kCenter) pen = (result.width - widths[li]) / 2;
    if (alignment == TextAlignment::kRight) pen = result.width - widths[li];
    const auto& line = lines[li];
    for (size_t k = 0; k < line.size(); ++k) {
      // Kerning is added before the missing-glyph test, as in advance, so the pen ends where
      // measure said it would.
      pen += k ? kerning(line[k - 1], line[k]) : 0;
      const BMFontGlyph* g = glyph(line[k]);
      if (!g) continue;
      // Blank glyphs such as a space get no quad but still move the pen.
      if (g->width > 0 && g->height > 0) {
        // top is measured down from the top of the box and then flipped. On the second of two 20
        // pixel lines, a glyph 12 high with yoffset 3 has top 23 and y 40 - 23 - 12 = 5.
        float top = static_cast<float>(li * m_lineHeight + g->yoffset);
        result.glyphs.push_back(PlacedGlyph{g, pen + g->xoffset, result.height - top - g->height, int(li)});
      }
      pen += g->xadvance;
    }
  }
  return result;
}

}  // namespace engine
