#pragma once
// The text toolbox of every loader: split at a separator, text to numbers and flags, escaped line
// breaks, substrings and path slashes.

#include <cstddef>  // before gmArray.h, which uses size_t

#include "core/gmArray.h"
#include "core/gmString.h"

namespace gm {

class StringParas {
 public:
  typedef TArray<TStringBase<char>, true, true, 8> StringArray;

  // Splits text at separator into the one shared result array and returns it: copy out what you need
  // before the next split. Empty pieces between separators are kept, a trailing separator adds no
  // empty piece, text without the separator is one piece. The search goes on one character after
  // the start of each match, so with a longer separator every later piece keeps its other characters.
  static StringArray& ParasLinkDataParam(TStringBase<char> text, TStringBase<char> separator);

  // As atoi: leading blanks, a sign, digits up to anything else; 0 without digits. Clamped to int.
  static int String2Int32(const TStringBase<char>& text);
  // As strtod, narrowed to float; 0 when unreadable.
  static float String2Float(const TStringBase<char>& text);
  // True only for "true", "TRUE" and "True".
  static bool String2Bool(const TStringBase<char>& text);
  // Splits at "," (into the shared array) and fills out[0..n) with the pieces' floats, 0 past the
  // last piece. False when out is null or n is negative.
  static bool StringArray2FloatArray(const TStringBase<char>& text, float* out, int n);
  // Turns every written-out backslash-n of the data into a newline. Leaves the shared array alone.
  static TStringBase<char> ReplaceNewLineCharString_N(const TStringBase<char>& text);
  // Backslashes become slashes, in place.
  static void WinPath2LixPath(TStringBase<char>& path);
  // Characters [start, end), with the range clamped to the text; empty when nothing is left.
  static TStringBase<char> SubString(const TStringBase<char>& text, int start, int end);
  static TStringBase<unsigned short> SubString(const TStringBase<unsigned short>& text, int start, int end);

  static StringArray m_sRichLinkDataParams;
};

}  // namespace gm
