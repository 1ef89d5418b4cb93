#pragma once
// Text converters between the byte string (UTF-8) and the 16-bit string (UTF-16 code units).

#include "core/gmString.h"

namespace gm {

class StringHelper {
 public:
  typedef TStringBase<char> String8;
  typedef TStringBase<unsigned short> String16;
  typedef TStringBase<unsigned int> String32;

  // One unit at a time: surrogate halves are encoded one by one like any other unit.
  static String8 Utf16ToUtf8(const String16& text);
  // One unit per sequence of up to three bytes. Malformed input prints
  // "malformed input around byte <n>" to standard output and decoding goes on.
  static String16 Utf8ToUtf16(const String8& text);

  // The local 8-bit code page is taken as Latin-1: units above 0xFF become "?".
  static String8 Utf16ToAnsi(const String16& text);
  static String16 AnsiToUtf16(const String8& text);
  static String8 AnsiToUtf8(const String8& text);

  // Declared for the 32-bit forms but never needed by the game: they give the empty string.
  static String8 Unicode32ToAnsi(const String32& text);
  static String8 Utf8ToAnsi(const String8& text);
  static String8 Unicode32ToUtf8(const String32& text);
  static String16 Unicode32ToUtf16(const String32& text);
  static String32 Utf16ToUnicode32(const String16& text);
  static String32 Utf8ToUnicode32(const String8& text);
  static String32 AnsiToUnicode32(const String8& text);
};

}  // namespace gm
