/*
 * Splits and cuts text, parses numbers and flags, and rewrites newline escapes and path
 * separators. Splitting empties and refills one static list, so a returned reference shows only
 * the latest split; StringArray2FloatArray goes through that list too. Cut does the range clamping
 * for the splitter and both SubString forms.
 */
#include "core/gmStringParas.h"

#include <climits>
#include <cstdlib>

namespace gm {

typedef TStringBase<char> String;

StringParas::StringArray StringParas::m_sRichLinkDataParams;

namespace {

template <typename T>
TStringBase<T> Cut(const TStringBase<T>& text, int start, int end) {
  int length = text.length();
  if (start < 0) start = 0;
  if (end > length) end = length;
  if (start >= end) return TStringBase<T>();
  // The whole range shares the existing block instead of copying it.
  if (start == 0 && end == length) return text;
  return TStringBase<T>(text.c_str() + start, end - start);
}

}  // namespace

// text is taken by value, so a piece of the previous result can be passed in: it keeps its own
// share while the list is emptied.
StringParas::StringArray& StringParas::ParasLinkDataParam(String text, String separator) {
  StringArray& pieces = m_sRichLinkDataParams;
  // Keep the block: loaders split thousands of rows.
  while (!pieces.empty()) pieces.pop_back();
  int hit = separator.empty() ? -1 : text.find(separator);
  if (hit < 0) {
    // Empty text therefore gives one empty piece, not an empty list.
    pieces.push_back(text);
    return pieces;
  }
  int start = 0;
  while (hit >= 0) {
    pieces.push_back(Cut(text, start, hit));
    start = hit + 1;
    hit = text.find(separator, start);
  }
  // A separator at the very end adds no piece: "a,,b," split at "," gives "a", "" and "b".
  if (start < text.length()) pieces.push_back(Cut(text, start, text.length()));
  return pieces;
}

int StringParas::String2Int32(const String& text) {
  long value = std::strtol(text.c_str(), nullptr, 10);
  // Matters where long is 64 bits wide: 3000000000 is clamped to INT_MAX instead of wrapping.
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

float StringParas::String2Float(const String& text) {
  return static_cast<float>(std::strtod(text.c_str(), nullptr));
}

bool StringParas::String2Bool(const String& text) {
  return text == "true" || text == "TRUE" || text == "True";
}

bool StringParas::StringArray2FloatArray(const String& text, float* out, int n) {
  if (!out || n < 0) return false;
  const StringArray& pieces = ParasLinkDataParam(text, String(","));
  for (int i = 0; i < n; ++i) {
    // Missing pieces become 0 and extra ones are ignored: "1,2" with n = 3 gives 1, 2, 0.
    out[i] = i < pieces.count() ? static_cast<float>(std::strtod(pieces[i].c_str(), nullptr)) : 0.0f;
  }
  return true;
}

String StringParas::ReplaceNewLineCharString_N(const String& text) {
  int hit = text.find("\\n");
  if (hit < 0) return text;
  String result;
  int start = 0;
  for (; hit >= 0; hit = text.find("\\n", start)) {
    result.append(text.c_str() + start, hit - start);
    result.append('\n');
    // Skips both the backslash and the "n", which one newline character replaces.
    start = hit + 2;
  }
  result.append(text.c_str() + start, text.length() - start);
  return result;
}

void StringParas::WinPath2LixPath(String& path) {
  path.replaceChar('\\', '/');
}

String StringParas::SubString(const String& text, int start, int end) {
  return Cut(text, start, end);
}

TStringBase<unsigned short> StringParas::SubString(const TStringBase<unsigned short>& text, int start,
                                                   int end) {
  return Cut(text, start, end);
}

}  // namespace gm
