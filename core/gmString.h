#pragma once
// The one string of the game: a single pointer to NUL-terminated text, preceded in the same heap
// block by {length, capacity, share count}. Copies share the block; a writer copies it first when
// it is shared. Every empty string shares one static block.

#include <cstdarg>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <iosfwd>
#include <new>
#include <utility>

#include "core/gmChar.h"

namespace gm {

template <typename T>
class TStringBase {
 public:
  // Header that sits right before the characters.
  struct Rep {
    int length;    // characters, without the NUL
    int capacity;  // characters that fit, without the NUL; at least 32 once allocated
    int refs;      // owners minus one

    T* data() { return reinterpret_cast<T*>(this + 1); }
    const T* data() const { return reinterpret_cast<const T*>(this + 1); }
    bool isEmptyRep() const { return this == &ms_emptyStringRep.rep; }
    void addRef() { ++refs; }
    // Drops one share; the last owner frees the block. The static empty block is never freed.
    void unRef() {
      if (--refs < 0 && !isEmptyRep()) std::free(this);
    }
    // A fresh private block of length n and capacity max(n, 32); null when memory runs out.
    static Rep* create(int n) { return createWithCapacity(n, n < kMinCapacity ? kMinCapacity : n); }
    static Rep* createWithCapacity(int n, int capacity);
  };

  static const int kMinCapacity = 32;
  // Longest text a block can describe with its 32-bit header.
  static const int kMaxLength = 0x7ffffff0 / static_cast<int>(sizeof(T));

  TStringBase() : m_pStr(emptyRep()->data()) { emptyRep()->addRef(); }
  TStringBase(const T* text) : TStringBase(text, text ? static_cast<int>(gmStrLen(text)) : 0) {}
  // The first n characters of text.
  TStringBase(const T* text, int n);
  TStringBase(const TStringBase& other) : m_pStr(other.m_pStr) { rep()->addRef(); }
  TStringBase(TStringBase&& other) noexcept : TStringBase() { swap(other); }
  ~TStringBase() { rep()->unRef(); }

  TStringBase& operator=(const TStringBase& other) {
    // Take the new share before dropping the old one, so self-assignment is harmless.
    other.rep()->addRef();
    rep()->unRef();
    m_pStr = other.m_pStr;
    return *this;
  }
  TStringBase& operator=(TStringBase&& other) noexcept {
    swap(other);
    return *this;
  }
  TStringBase& operator=(const T* text) {
    TStringBase copy(text);
    swap(copy);
    return *this;
  }
  void swap(TStringBase& other) noexcept { std::swap(m_pStr, other.m_pStr); }

  // Reading.
  int length() const { return rep()->length; }
  int size() const { return rep()->length; }
  bool empty() const { return rep()->length == 0; }
  bool isEmpty() const { return empty(); }
  const T* c_str() const { return m_pStr; }
  const T* getString() const { return m_pStr; }
  T operator[](int index) const { return m_pStr[index]; }
  T at(int index) const { return (index >= 0 && index < length()) ? m_pStr[index] : T(0); }
  // Block details, for diagnostics and tests.
  int capacity() const { return rep()->capacity; }
  int shareCount() const { return rep()->refs; }
  bool isShared() const { return rep()->refs > 0; }
  bool usesEmptyRep() const { return rep()->isEmptyRep(); }

  // Comparison (byte strings compare as strcmp; wide ones shorter first).
  int compare(const T* text) const { return gmStrCmp(m_pStr, text ? text : emptyRep()->data()); }
  int compare(const TStringBase& other) const { return gmStrCmp(m_pStr, other.m_pStr); }
  bool beginsWith(const T* prefix) const;
  bool endsWith(const T* suffix) const;

  // Searching; -1 when nothing is found.
  int find(T c, int start = 0) const;
  int find(const T* text, int start = 0) const;
  int find(const TStringBase& text, int start = 0) const { return find(text.c_str(), start); }
  int rfind(T c) const;

  // Changing. Each makes the block private first.
  TStringBase& append(const T* text, int n);
  TStringBase& append(const T* text) { return text ? append(text, static_cast<int>(gmStrLen(text))) : *this; }
  TStringBase& append(const TStringBase& other) { return append(other.m_pStr, other.length()); }
  TStringBase& append(T c) { return append(&c, 1); }
  TStringBase& operator+=(const TStringBase& other) { return append(other); }
  TStringBase& operator+=(const T* text) { return append(text); }
  TStringBase& operator+=(T c) { return append(c); }
  // Removes count characters from pos (everything after pos when count runs past the end).
  TStringBase& remove(int pos, int count);
  // Replaces the first n characters by text.
  TStringBase& replacePrefix(int n, const TStringBase& text);
  // Overwrites one character in place.
  void setChar(int index, T c);
  // Replaces every from by to.
  void replaceChar(T from, T to);
  void clear() { TStringBase().swap(*this); }

  // printf-style formatting; every attempt gets its own copy of the arguments.
  static TStringBase Format(const T* format, ...);
  static TStringBase FormatV(const T* format, va_list args);

  // The shared empty string handed out by functions that return a reference.
  static const TStringBase& EmptyString() {
    static const TStringBase ms_emptyString;
    return ms_emptyString;
  }

  friend bool operator==(const TStringBase& a, const TStringBase& b) {
    return a.m_pStr == b.m_pStr || a.compare(b) == 0;
  }
  friend bool operator==(const TStringBase& a, const T* b) { return a.compare(b) == 0; }
  friend bool operator==(const T* a, const TStringBase& b) { return b.compare(a) == 0; }
  friend bool operator!=(const TStringBase& a, const TStringBase& b) { return !(a == b); }
  friend bool operator!=(const TStringBase& a, const T* b) { return !(a == b); }
  friend bool operator!=(const T* a, const TStringBase& b) { return !(b == a); }
  friend bool operator<(const TStringBase& a, const TStringBase& b) { return a.compare(b) < 0; }
  friend bool operator>(const TStringBase& a, const TStringBase& b) { return a.compare(b) > 0; }
  friend bool operator<=(const TStringBase& a, const TStringBase& b) { return a.compare(b) <= 0; }
  friend bool operator>=(const TStringBase& a, const TStringBase& b) { return a.compare(b) >= 0; }
  friend TStringBase operator+(const TStringBase& a, const TStringBase& b) { return TStringBase(a) += b; }
  friend TStringBase operator+(const TStringBase& a, const T* b) { return TStringBase(a) += b; }
  friend TStringBase operator+(const T* a, const TStringBase& b) { return TStringBase(a) += b; }
  friend TStringBase operator+(const TStringBase& a, T b) { return TStringBase(a) += b; }

 private:
  // The empty block: a zeroed header followed by a zeroed text.
  struct EmptyRep {
    Rep rep;
    T text[1];
  };
  static EmptyRep ms_emptyStringRep;

  static Rep* emptyRep() { return &ms_emptyStringRep.rep; }
  Rep* rep() const { return reinterpret_cast<Rep*>(const_cast<T*>(m_pStr)) - 1; }
  // Points at r (taking over its share) and releases the old block afterwards.
  void adopt(Rep* r) {
    Rep* old = rep();
    m_pStr = r->data();
    old->unRef();
  }

  T* m_pStr;
};

template <typename T>
typename TStringBase<T>::EmptyRep TStringBase<T>::ms_emptyStringRep = {};

template <typename T>
typename TStringBase<T>::Rep* TStringBase<T>::Rep::createWithCapacity(int n, int capacity) {
  if (capacity < n) capacity = n;
  Rep* r = static_cast<Rep*>(std::malloc(sizeof(Rep) + (static_cast<size_t>(capacity) + 1) * sizeof(T)));
  if (!r) return nullptr;
  r->length = n;
  r->capacity = capacity;
  r->refs = 0;
  r->data()[0] = T(0);
  r->data()[n] = T(0);
  return r;
}

template <typename T>
TStringBase<T>::TStringBase(const T* text, int n) : TStringBase() {
  if (!text || n <= 0) return;
  Rep* r = Rep::create(n);
  if (!r) return;
  gmMemCpy(r->data(), text, static_cast<size_t>(n));
  adopt(r);
}

template <typename T>
bool TStringBase<T>::beginsWith(const T* prefix) const {
  if (!prefix) return true;
  const T* s = m_pStr;
  for (; *prefix; ++prefix, ++s) {
    if (*s == 0 || *s != *prefix) return false;
  }
  return true;
}

template <typename T>
bool TStringBase<T>::endsWith(const T* suffix) const {
  if (!suffix) return true;
  int n = static_cast<int>(gmStrLen(suffix));
  int len = length();
  return n <= len && gmMemCmp(m_pStr + (len - n), suffix, static_cast<size_t>(n)) == 0;
}

template <typename T>
int TStringBase<T>::find(T c, int start) const {
  int len = length();
  if (start < 0) start = 0;
  if (start >= len) return -1;
  const T* hit = gmMemChr(m_pStr + start, c, static_cast<size_t>(len - start));
  return hit ? static_cast<int>(hit - m_pStr) : -1;
}

template <typename T>
int TStringBase<T>::find(const T* text, int start) const {
  if (!text) return -1;
  int len = length();
  int n = static_cast<int>(gmStrLen(text));
  if (start < 0) start = 0;
  if (n == 0) return start <= len ? start : -1;
  // A candidate only counts when the whole text still fits before the end.
  for (int pos = start; pos + n <= len;) {
    const T* hit = gmMemChr(m_pStr + pos, text[0], static_cast<size_t>(len - n + 1 - pos));
    if (!hit) return -1;
    pos = static_cast<int>(hit - m_pStr);
    if (gmMemCmp(hit, text, static_cast<size_t>(n)) == 0) return pos;
    ++pos;
  }
  return -1;
}

template <typename T>
int TStringBase<T>::rfind(T c) const {
  for (int i = length() - 1; i >= 0; --i) {
    if (m_pStr[i] == c) return i;
  }
  return -1;
}

template <typename T>
TStringBase<T>& TStringBase<T>::append(const T* text, int n) {
  if (!text || n <= 0) return *this;
  Rep* old = rep();
  int len = old->length;
  if (n > kMaxLength - len) return *this;
  int need = len + n;
  if (old->refs == 0 && old->capacity >= need) {
    // The text may lie inside this very block (s += s), so move rather than copy.
    std::memmove(m_pStr + len, text, static_cast<size_t>(n) * sizeof(T));
  } else {
    Rep* r = Rep::create(need);
    if (!r) return *this;
    gmMemCpy(r->data(), m_pStr, static_cast<size_t>(len));
    gmMemCpy(r->data() + len, text, static_cast<size_t>(n));
    // Only now is the old block let go: text may have pointed into it.
    adopt(r);
  }
  rep()->length = need;
  m_pStr[need] = T(0);
  return *this;
}

template <typename T>
TStringBase<T>& TStringBase<T>::remove(int pos, int count) {
  int len = length();
  if (pos < 0 || pos > len || count <= 0 || pos == len) return *this;
  if (count > len - pos) count = len - pos;
  int rest = len - pos - count;
  TStringBase result;
  if (pos + rest > 0) {
    Rep* r = Rep::create(pos + rest);
    if (!r) return *this;
    gmMemCpy(r->data(), m_pStr, static_cast<size_t>(pos));
    gmMemCpy(r->data() + pos, m_pStr + pos + count, static_cast<size_t>(rest));
    result.adopt(r);
  }
  swap(result);
  return *this;
}

template <typename T>
TStringBase<T>& TStringBase<T>::replacePrefix(int n, const TStringBase& text) {
  int len = length();
  if (n < 0) n = 0;
  if (n > len) n = len;
  int total = text.length() + (len - n);
  TStringBase result;
  if (total > 0) {
    Rep* r = Rep::create(total);
    if (!r) return *this;
    gmMemCpy(r->data(), text.m_pStr, static_cast<size_t>(text.length()));
    gmMemCpy(r->data() + text.length(), m_pStr + n, static_cast<size_t>(len - n));
    result.adopt(r);
  }
  swap(result);
  return *this;
}

template <typename T>
void TStringBase<T>::setChar(int index, T c) {
  Rep* old = rep();
  if (index < 0 || index >= old->length) return;
  if (old->refs > 0) {
    // Shared: copy into a block of the same capacity first.
    Rep* r = Rep::createWithCapacity(old->length, old->capacity);
    if (!r) return;
    gmMemCpy(r->data(), m_pStr, static_cast<size_t>(old->length));
    adopt(r);
  }
  m_pStr[index] = c;
}

template <typename T>
void TStringBase<T>::replaceChar(T from, T to) {
  for (int i = find(from); i >= 0; i = find(from, i + 1)) setChar(i, to);
}

template <typename T>
TStringBase<T> TStringBase<T>::Format(const T* format, ...) {
  va_list args;
  va_start(args, format);
  TStringBase result = FormatV(format, args);
  va_end(args);
  return result;
}

template <typename T>
TStringBase<T> TStringBase<T>::FormatV(const T* format, va_list args) {
  TStringBase result;
  if (!format) return result;
  const int kFirstCapacity = 256;
  for (int capacity = kFirstCapacity;;) {
    Rep* r = Rep::createWithCapacity(capacity, capacity);
    if (!r) return result;
    va_list attempt;
    va_copy(attempt, args);
    int written = gmVsnprintf(r->data(), static_cast<size_t>(capacity), format, attempt);
    va_end(attempt);
    if (written >= 0 && written < capacity) {
      if (written == 0) {
        std::free(r);
        return result;
      }
      r->length = written;
      result.adopt(r);
      return result;
    }
    std::free(r);
    // A format error gives the empty string rather than retrying for ever.
    if (written < 0 || capacity > (1 << 29)) return result;
    // Double until the whole text fits; never below 255.
    while (capacity <= written) capacity = capacity * 2 < 255 ? 255 : capacity * 2;
  }
}

typedef TStringBase<char> String;

// Lets test failures show the text instead of the bytes of the pointer.
void PrintTo(const TStringBase<char>& s, std::ostream* os);

}  // namespace gm
