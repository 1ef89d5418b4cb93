#pragma once
// Text between the game (UTF-8 bytes) and Java (UTF-16 code units). Kept free of jni.h so the
// conversions can be checked without a VM.

#include <cstddef>
#include <string>

namespace engine {

// UTF-16 units to UTF-8. A surrogate pair becomes one four-byte sequence, a lone surrogate U+FFFD.
// False (and out emptied) when a unit is NUL: a path or name must not end early on the C side.
bool Utf16ToUtf8(const char16_t* units, size_t count, std::string* out);

// UTF-8 to UTF-16. Malformed, overlong and surrogate sequences become U+FFFD, one per bad byte run.
std::u16string Utf8ToUtf16(const std::string& text);

}  // namespace engine
