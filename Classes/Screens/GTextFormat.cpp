/*
 * Fills each "%d" of a format with the next integer of a list, turns "%%" into one percent sign
 * and copies the rest.
 */
#include "Classes/Screens/GTextFormat.h"

gm::TStringBase<char> GFormatText(const gm::TStringBase<char>& format, std::initializer_list<int> values) {
  gm::TStringBase<char> out;
  const int* next = values.begin();
  const int n = format.length();
  for (int i = 0; i < n; ++i) {
    const char c = format[i];
    const char after = i + 1 < n ? format[i + 1] : '\0';
    // Once the values run out, "%d" is copied unchanged: "%d/%d" with only 3 gives "3/%d".
    if (c == '%' && after == 'd' && next != values.end()) {
      out += gm::TStringBase<char>::Format("%d", *next++);
      ++i;
    } else if (c == '%' && after == '%') {
      out += '%';
      ++i;
    } else {
      out += c;
    }
  }
  return out;
}
