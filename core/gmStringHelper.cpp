/*
 * Converts text between UTF-8, 16-bit units and Latin-1 bytes, walking the input one byte or unit
 * at a time. The two UTF converters fill a vector first and build the string from it at the end,
 * while the Latin-1 ones append straight to the result. AnsiToUtf8 chains two converters through
 * the 16-bit form. No state is kept between calls, and malformed UTF-8 is reported but still
 * yields a result.
 */
#include "core/gmStringHelper.h"

#include <cstdio>
#include <vector>

namespace gm {

namespace {

void ReportMalformed(int index) {
  std::printf("malformed input around byte %d\n", index);
}

bool IsContinuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

}  // namespace

StringHelper::String8 StringHelper::Utf16ToUtf8(const String16& text) {
  int n = text.length();
  if (n == 0) return String8();
  // Zero-filled, four bytes per unit: a 0 unit ends the text as it always did.
  std::vector<char> out(static_cast<size_t>(n) * 4 + 1, 0);
  size_t k = 0;
  for (int i = 0; i < n; ++i) {
    unsigned int u = text[i];
    if (u < 0x80) {
      out[k++] = static_cast<char>(u);
    } else if (u < 0x800) {
      out[k++] = static_cast<char>(0xC0 | (u >> 6));
      out[k++] = static_cast<char>(0x80 | (u & 0x3F));
    } else {
      // Four, six and six bits: unit 0x20AC becomes the bytes E2 82 AC.
      out[k++] = static_cast<char>(0xE0 | (u >> 12));
      out[k++] = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      out[k++] = static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  return String8(out.data());
}

StringHelper::String16 StringHelper::Utf8ToUtf16(const String8& text) {
  const unsigned char* s = reinterpret_cast<const unsigned char*>(text.c_str());
  int n = text.length();
  std::vector<unsigned short> out;
  // Each unit uses up at least one byte, so n units are enough.
  out.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n;) {
    unsigned char lead = s[i];
    int more;
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    } else if (lead < 0xC0) {
      ++i;  // a stray continuation byte
      continue;
    } else if (lead < 0xE0) {
      more = 1;
    } else if (lead < 0xF0) {
      more = 2;
    } else {
      // Four-byte forms do not fit one unit; their continuation bytes fall out as strays.
      ReportMalformed(i);
      ++i;
      continue;
    }
    unsigned int next[2] = {0, 0};
    bool cut = false;
    for (int j = 0; j < more; ++j) {
      int at = i + 1 + j;
      if (at >= n) {
        cut = true;
        break;
      }
      next[j] = s[at];
      // A wrong byte is reported but still used up, and its low six bits go into the unit.
      if (!IsContinuation(s[at])) ReportMalformed(at);
    }
    if (cut) ReportMalformed(i);
    // The masks strip the marker bits: C3 A9 gives 0xC0 | 0x29 = 0xE9. For three bytes the lead's
    // marker stays above bit 15 until the cast below drops it, so E2 82 AC gives 0x20AC.
    unsigned int unit = more == 1 ? ((lead << 6) & 0x7FF) | (next[0] & 0x3F)
                                  : (lead << 12) | ((next[0] << 6) & 0xFFF) | (next[1] & 0x3F);
    // A sequence cut off by the end of the text still gives a unit, with zero bits for the missing
    // bytes.
    out.push_back(static_cast<unsigned short>(unit & 0xFFFF));
    if (cut) break;
    i += 1 + more;
  }
  // The explicit length keeps zero units inside the text, whereas Utf16ToUtf8 stops at the first
  // one.
  return out.empty() ? String16() : String16(out.data(), static_cast<int>(out.size()));
}

StringHelper::String8 StringHelper::Utf16ToAnsi(const String16& text) {
  String8 out;
  for (int i = 0; i < text.length(); ++i) out.append(text[i] <= 0xFF ? static_cast<char>(text[i]) : '?');
  return out;
}

StringHelper::String16 StringHelper::AnsiToUtf16(const String8& text) {
  String16 out;
  // Going through unsigned char prevents sign extension where char is signed: byte E9 must become
  // 0x00E9, not 0xFFE9.
  for (int i = 0; i < text.length(); ++i)
    out.append(static_cast<unsigned short>(static_cast<unsigned char>(text[i])));
  return out;
}

StringHelper::String8 StringHelper::AnsiToUtf8(const String8& text) {
  return Utf16ToUtf8(AnsiToUtf16(text));
}

StringHelper::String8 StringHelper::Unicode32ToAnsi(const String32&) {
  return String8();
}
StringHelper::String8 StringHelper::Utf8ToAnsi(const String8&) {
  return String8();
}
StringHelper::String8 StringHelper::Unicode32ToUtf8(const String32&) {
  return String8();
}
StringHelper::String16 StringHelper::Unicode32ToUtf16(const String32&) {
  return String16();
}
StringHelper::String32 StringHelper::Utf16ToUnicode32(const String16&) {
  return String32();
}
StringHelper::String32 StringHelper::Utf8ToUnicode32(const String8&) {
  return String32();
}
StringHelper::String32 StringHelper::AnsiToUnicode32(const String8&) {
  return String32();
}

}  // namespace gm
