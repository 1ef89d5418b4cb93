#pragma once
// The core library's character and memory functions. Byte forms wrap the C library; the 16-bit
// forms serve the text converters, and the 32-bit forms exist so the string template can be
// instantiated for code points.

#include <cstdarg>
#include <cstddef>

namespace gm {

// Byte forms.
void* gmMemCpy(void* dst, const void* src, size_t n);
void* gmMemSet(void* dst, int value, size_t n);
int gmMemCmp(const void* a, const void* b, size_t n);
const char* gmMemChr(const char* p, int c, size_t n);
size_t gmStrLen(const char* text);
// strcmp: only the sign of the result counts.
int gmStrCmp(const char* a, const char* b);
// ASCII-only case folding; -1, 0 or 1.
int gmStrCaseCmp(const char* a, const char* b);
int gmVsnprintf(char* buf, size_t size, const char* format, va_list args);
char gmToLower(char c);
char gmToUpper(char c);
int gmToLower(int c);
int gmToUpper(int c);

// 16-bit code units. n always counts units, never bytes.
unsigned short* gmMemCpy(unsigned short* dst, const unsigned short* src, size_t n);
unsigned short* gmMemSet(unsigned short* dst, int value, size_t n);
int gmMemCmp(const unsigned short* a, const unsigned short* b, size_t n);
const unsigned short* gmMemChr(const unsigned short* p, unsigned short c, size_t n);
size_t gmStrLen(const unsigned short* text);
// Shorter text first, then unit by unit: -1, 0 or 1.
int gmStrCmp(const unsigned short* a, const unsigned short* b);
int gmStrCaseCmp(const unsigned short* a, const unsigned short* b);
// There is no wide printf on the phone: writes nothing and returns 0.
int gmVsnprintf(unsigned short* buf, size_t size, const unsigned short* format, va_list args);
unsigned short gmToLower(unsigned short c);
unsigned short gmToUpper(unsigned short c);

// 32-bit code points, the same rules as the 16-bit forms.
unsigned int* gmMemCpy(unsigned int* dst, const unsigned int* src, size_t n);
unsigned int* gmMemSet(unsigned int* dst, int value, size_t n);
int gmMemCmp(const unsigned int* a, const unsigned int* b, size_t n);
const unsigned int* gmMemChr(const unsigned int* p, unsigned int c, size_t n);
size_t gmStrLen(const unsigned int* text);
int gmStrCmp(const unsigned int* a, const unsigned int* b);
int gmStrCaseCmp(const unsigned int* a, const unsigned int* b);
int gmVsnprintf(unsigned int* buf, size_t size, const unsigned int* format, va_list args);
unsigned int gmToLower(unsigned int c);
unsigned int gmToUpper(unsigned int c);

}  // namespace gm
