/*
 * Converts text both ways, one code point at a time. Each public function decodes and validates
 * its input, then passes a code point to the appender for the other encoding, with U+FFFD standing
 * in for what it could not decode. The appenders check nothing, so callers must hand them scalar
 * values only.
 */
#include "engine/jni/JavaString.h"

namespace engine {

namespace {

const char32_t kReplacement = 0xFFFD;

void AppendUtf8(char32_t c, std::string* out) {
  if (c < 0x80) {
    out->push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (c >> 6)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (c >> 12)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (c >> 18)));
    out->push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

bool IsHigh(char16_t u) {
  return u >= 0xD800 && u <= 0xDBFF;
}
bool IsLow(char16_t u) {
  return u >= 0xDC00 && u <= 0xDFFF;
}

void AppendUtf16(char32_t c, std::u16string* out) {
  if (c < 0x10000) {
    out->push_back(static_cast<char16_t>(c));
  } else {
    // Taking off 0x10000 leaves 20 bits, ten for each surrogate: 0x1F600 becomes 0xF600, which
    // splits into 0x3D and 0x200 and gives D83D DE00.
    c -= 0x10000;
    out->push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
    out->push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
  }
}

}  // namespace

bool Utf16ToUtf8(const char16_t* units, size_t count, std::string* out) {
  out->clear();
  out->reserve(count);
  for (size_t i = 0; i < count; ++i) {
    char16_t u = units[i];
    if (u == 0) {
      out->clear();
      return false;
    }
    if (IsHigh(u) && i + 1 < count && IsLow(units[i + 1])) {
      char32_t c = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (units[i + 1] - 0xDC00);
      AppendUtf8(c, out);
      // The low surrogate was used up with the high one, so the loop must step over it as well.
      ++i;
    } else if (IsHigh(u) || IsLow(u)) {
      AppendUtf8(kReplacement, out);
    } else {
      AppendUtf8(u, out);
    }
  }
  return true;
}

std::u16string Utf8ToUtf16(const std::string& text) {
  std::u16string out;
  out.reserve(text.size());
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    unsigned char b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      out.push_back(b);
      ++i;
      continue;
    }
    int extra = 0;
    char32_t c = 0;
    // The smallest value that needs this sequence length; E0 80 80 decodes to 0, below 0x800, and
    // is refused as overlong.
    char32_t min = 0;
    if (b >= 0xC2 && b <= 0xDF) {
      extra = 1, c = b & 0x1F, min = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
      extra = 2, c = b & 0x0F, min = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
      extra = 3, c = b & 0x07, min = 0x10000;
    } else {
      // A stray continuation byte or a lead byte that no valid sequence uses.
      AppendUtf16(kReplacement, &out);
      ++i;
      continue;
    }
    size_t j = i + 1;
    for (; j < n && j <= i + static_cast<size_t>(extra); ++j) {
      unsigned char cb = static_cast<unsigned char>(text[j]);
      if ((cb & 0xC0) != 0x80) break;
      c = (c << 6) | (cb & 0x3F);
    }
    if (j != i + 1 + static_cast<size_t>(extra) || c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
      // Cut short or not a scalar value: the whole run counts as one bad character.
      AppendUtf16(kReplacement, &out);
      // Decoding resumes at the byte that broke the sequence, so E2 82 41 gives one U+FFFD and
      // then the letter A.
      i = j;
      continue;
    }
    AppendUtf16(c, &out);
    i = j;
  }
  return out;
}

}  // namespace engine
