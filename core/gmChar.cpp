/*
 * Wraps the C memory and text functions for bytes and offers the same names for 16-bit and 32-bit
 * units, so overloads pick the right form for a character type. Counts and lengths in the wide
 * forms are in units, not bytes. The wide forms share template loops, and text arguments must end
 * in a zero unit.
 */
#include "core/gmChar.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace gm {

void* gmMemCpy(void* dst, const void* src, size_t n) {
  // The C library wants valid pointers even for zero bytes; the test lets an empty block have a
  // null pointer.
  return n ? std::memcpy(dst, src, n) : dst;
}
void* gmMemSet(void* dst, int value, size_t n) {
  return n ? std::memset(dst, value, n) : dst;
}
int gmMemCmp(const void* a, const void* b, size_t n) {
  return n ? std::memcmp(a, b, n) : 0;
}
const char* gmMemChr(const char* p, int c, size_t n) {
  return n ? static_cast<const char*>(std::memchr(p, c, n)) : nullptr;
}
size_t gmStrLen(const char* text) {
  return std::strlen(text);
}
int gmStrCmp(const char* a, const char* b) {
  return std::strcmp(a, b);
}
int gmVsnprintf(char* buf, size_t size, const char* format, va_list args) {
  // Returns the length the full text needs, even when it was cut: 10 characters into size 8 give
  // 10. The call uses up args, so a second pass needs a va_copy made beforehand.
  return std::vsnprintf(buf, size, format, args);
}
char gmToLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
char gmToUpper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
int gmToLower(int c) {
  return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c;
}
int gmToUpper(int c) {
  return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c;
}
unsigned short gmToLower(unsigned short c) {
  return static_cast<unsigned short>(gmToLower(static_cast<int>(c)));
}
unsigned short gmToUpper(unsigned short c) {
  return static_cast<unsigned short>(gmToUpper(static_cast<int>(c)));
}
unsigned int gmToLower(unsigned int c) {
  // Works on unsigned directly, because values above 0x7fffffff do not fit the int form.
  return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c;
}
unsigned int gmToUpper(unsigned int c) {
  return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c;
}

namespace {

// Shared by the byte and wide forms: folds ASCII letters only and compares as unsigned values.
template <typename U, typename T>
int CaseCmp(const T* a, const T* b) {
  for (;; ++a, ++b) {
    // Going through U first keeps a byte such as 0xE9 at 233 instead of a negative number, so it
    // ranks after the ASCII letters.
    U ca = static_cast<U>(gmToLower(static_cast<U>(*a)));
    U cb = static_cast<U>(gmToLower(static_cast<U>(*b)));
    if (ca < cb) return -1;
    if (ca > cb) return 1;
    // Both units are equal here, so one zero means both texts end. A shorter text has already
    // returned above: "ab" against "ABC" gives -1, as 0 is less than 'c'.
    if (ca == 0) return 0;
  }
}

template <typename T>
size_t WideLen(const T* text) {
  const T* p = text;
  while (*p) ++p;
  return static_cast<size_t>(p - text);
}

// Wide texts rank by length first, then unit by unit.
template <typename T>
int WideCmp(const T* a, const T* b) {
  if (a == b) return 0;
  size_t la = WideLen(a), lb = WideLen(b);
  // So "b" ranks before "ab" here, while the byte form of gmStrCmp puts it after.
  if (la != lb) return la < lb ? -1 : 1;
  for (size_t i = 0; i < la; ++i) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
  return 0;
}

template <typename T>
const T* WideChr(const T* p, T c, size_t n) {
  // Does not stop at a zero unit, so n must stay within the buffer.
  for (size_t i = 0; i < n; ++i) {
    if (p[i] == c) return p + i;
  }
  return nullptr;
}

template <typename T>
T* WideSet(T* dst, T value, size_t n) {
  for (size_t i = 0; i < n; ++i) dst[i] = value;
  return dst;
}

}  // namespace

int gmStrCaseCmp(const char* a, const char* b) {
  return CaseCmp<unsigned char>(a, b);
}
int gmStrCaseCmp(const unsigned short* a, const unsigned short* b) {
  return CaseCmp<unsigned short>(a, b);
}
int gmStrCaseCmp(const unsigned int* a, const unsigned int* b) {
  return CaseCmp<unsigned int>(a, b);
}

unsigned short* gmMemCpy(unsigned short* dst, const unsigned short* src, size_t n) {
  // Two units at a time when both sides are word aligned and the areas stay apart.
  uintptr_t d = reinterpret_cast<uintptr_t>(dst), s = reinterpret_cast<uintptr_t>(src);
  bool aligned = d % 4 == 0 && s % 4 == 0;
  // memcpy needs separate areas, so the two 4-byte blocks of a step must not overlap. With n = 5
  // the pairs at 0 and 2 are copied this way and unit 4 is left to the last loop.
  bool apart = d + 2 * sizeof(unsigned short) <= s || s + 2 * sizeof(unsigned short) <= d;
  size_t i = 0;
  if (aligned && apart) {
    for (; i + 2 <= n; i += 2) std::memcpy(dst + i, src + i, 2 * sizeof(unsigned short));
  }
  for (; i < n; ++i) dst[i] = src[i];
  return dst;
}
unsigned short* gmMemSet(unsigned short* dst, int value, size_t n) {
  // Keeps the low 16 bits of value: 0x12345 fills with 0x2345.
  return WideSet(dst, static_cast<unsigned short>(value), n);
}
int gmMemCmp(const unsigned short* a, const unsigned short* b, size_t n) {
  return n ? std::memcmp(a, b, n * sizeof(unsigned short)) : 0;
}
const unsigned short* gmMemChr(const unsigned short* p, unsigned short c, size_t n) {
  return WideChr(p, c, n);
}
size_t gmStrLen(const unsigned short* text) {
  return WideLen(text);
}
int gmStrCmp(const unsigned short* a, const unsigned short* b) {
  return WideCmp(a, b);
}
int gmVsnprintf(unsigned short*, size_t, const unsigned short*, va_list) {
  return 0;
}

unsigned int* gmMemCpy(unsigned int* dst, const unsigned int* src, size_t n) {
  // A single block copy, so the two areas must not overlap anywhere.
  if (n) std::memcpy(dst, src, n * sizeof(unsigned int));
  return dst;
}
unsigned int* gmMemSet(unsigned int* dst, int value, size_t n) {
  return WideSet(dst, static_cast<unsigned int>(value), n);
}
int gmMemCmp(const unsigned int* a, const unsigned int* b, size_t n) {
  return n ? std::memcmp(a, b, n * sizeof(unsigned int)) : 0;
}
const unsigned int* gmMemChr(const unsigned int* p, unsigned int c, size_t n) {
  return WideChr(p, c, n);
}
size_t gmStrLen(const unsigned int* text) {
  return WideLen(text);
}
int gmStrCmp(const unsigned int* a, const unsigned int* b) {
  return WideCmp(a, b);
}
int gmVsnprintf(unsigned int*, size_t, const unsigned int*, va_list) {
  return 0;
}

}  // namespace gm
