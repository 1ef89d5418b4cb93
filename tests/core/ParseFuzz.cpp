// Loaders feed these functions whatever a data file or a server sends.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "core/gmStringHelper.h"
#include "core/gmStringParas.h"

using gm::StringHelper;
using gm::StringParas;
using S = gm::TStringBase<char>;

// The UTF-8 decoder reports every malformed byte on standard output; that is millions of lines here.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  // The first byte picks a one- or two-character separator from the next two.
  S separator(reinterpret_cast<const char*>(data + 1), (data[0] & 1) + 1);
  S text(reinterpret_cast<const char*>(data + 3), static_cast<int>(size - 3));

  int total = 0;
  const StringParas::StringArray& pieces = StringParas::ParasLinkDataParam(text, separator);
  for (const S& piece : pieces) total += piece.length();
  if (total > text.length()) std::abort();

  StringParas::String2Int32(text);
  StringParas::String2Float(text);
  float floats[4];
  StringParas::StringArray2FloatArray(text, floats, 4);
  if (StringParas::ReplaceNewLineCharString_N(text).length() > text.length()) std::abort();
  StringParas::SubString(text, data[0] - 128, data[1]);

  gm::TStringBase<unsigned short> wide = StringHelper::Utf8ToUtf16(text);
  if (wide.length() > text.length()) std::abort();
  // Every unit is written back as at most three bytes.
  if (StringHelper::Utf16ToUtf8(wide).length() > 3 * wide.length()) std::abort();
  return 0;
}
