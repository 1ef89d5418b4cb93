#pragma once
// Number-to-text writers for labels and log lines. The caller's buffer must hold the text and its NUL:
// 12 bytes for s_itoa and s_utoa, 15 for s_ItoaWithDot, 24 for s_ftoa. The third argument is unused.

// Decimal text, "-" before negative values.
char* s_itoa(int value, char* out, int unused);
char* s_utoa(unsigned int value, char* out, int unused);
// Integer part, ".", then up to ten fraction digits (at least one): 2.0 gives "2.0", -0.5 gives "-0.5".
// Values outside the int range are clamped to +-2147483647; NaN writes "0.0".
char* s_ftoa(float value, char* out, int unused);
// s_itoa with "," between groups of three digits: 1234567 gives "1,234,567", -1234 gives "-1,234".
char* s_ItoaWithDot(int value, char* out, int unused);
