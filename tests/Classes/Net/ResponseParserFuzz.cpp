// Every answer of the game and recommendation servers is read by this parser, whatever it holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Classes/Net/GNetCheck.h"
#include "Classes/Net/GNetResponseDataParaser.h"

typedef gm::TStringBase<char> S;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<char> body(data, data + size);
  S text = GNetCheck::BodyText(body);
  if (static_cast<size_t>(text.length()) > size) std::abort();
  for (int i = 0; i < text.length(); ++i) {
    if (text[i] == 0) std::abort();
  }

  GNetResponseDataParaser parser;
  parser.setEventID(static_cast<int>(size));
  parser.setResponseData(text);
  // At most one value per piece.
  int pieces = 1;
  for (int i = 0; i < text.length(); ++i) pieces += text[i] == '|';
  if (parser.getDataCount() > pieces) std::abort();
  for (int i = -1; i <= parser.getDataCount(); ++i) {
    S value = parser.getDataValue(i);
    // Values never hold the separators.
    if (value.find('|') >= 0 || value.find(':') >= 0) std::abort();
    parser.getDataInt(i, 7);
    parser.getDataFloat(i, 7);
  }
  for (const char* name : {"version", "EventId", "ErrorString", "tuijian0", ""}) {
    parser.getDataValue(S(name));
    parser.getDataInt(S(name), -1);
  }
  parser.getHeaderError();
  parser.getHeaderEventID();
  return 0;
}
