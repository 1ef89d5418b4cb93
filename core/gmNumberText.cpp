#include "core/gmNumberText.h"

#include <cmath>

namespace {

// Writes the digits of magnitude (with a "-" when negative) and returns the end (at the NUL).
char* WriteDecimal(unsigned int magnitude, bool negative, char* out, bool grouped) {
  char digits[16];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude);
  char* p = out;
  if (negative) *p++ = '-';
  for (int i = n - 1; i >= 0; --i) {
    *p++ = digits[i];
    if (grouped && i > 0 && i % 3 == 0) *p++ = ',';
  }
  *p = '\0';
  return p;
}

unsigned int Magnitude(int value) {
  // Done in unsigned so that the smallest int does not overflow.
  return value < 0 ? 0u - static_cast<unsigned int>(value) : static_cast<unsigned int>(value);
}

}  // namespace

char* s_itoa(int value, char* out, int) {
  WriteDecimal(Magnitude(value), value < 0, out, false);
  return out;
}

char* s_utoa(unsigned int value, char* out, int) {
  WriteDecimal(value, false, out, false);
  return out;
}

char* s_ItoaWithDot(int value, char* out, int) {
  WriteDecimal(Magnitude(value), value < 0, out, true);
  return out;
}

char* s_ftoa(float value, char* out, int) {
  constexpr float kLimit = 2147483647.0f;  // rounds to 2^31: anything at or past it is out of range
  constexpr int kMaxFractionDigits = 10;
  if (std::isnan(value)) value = 0.0f;
  int whole;
  float fraction;
  if (value >= kLimit) {
    whole = 2147483647;
    fraction = 0.0f;
  } else if (value <= -kLimit) {
    whole = -2147483647;
    fraction = 0.0f;
  } else {
    whole = static_cast<int>(value);
    fraction = std::fabs(value - static_cast<float>(whole));
  }
  // The sign must survive a zero integer part (-0.5 is not 0.5).
  char* p = WriteDecimal(Magnitude(whole), value < 0.0f, out, false);
  *p++ = '.';
  int written = 0;
  do {
    int digit = static_cast<int>(fraction * 10.0f);
    if (digit > 9) digit = 9;
    *p++ = static_cast<char>('0' + digit);
    fraction = fraction * 10.0f - static_cast<float>(digit);
    ++written;
  } while (fraction > 0.0f && written < kMaxFractionDigits);
  *p = '\0';
  return out;
}
