#pragma once

// A command-line count (--frames, --every): a whole positive decimal number and nothing else.
// Shared by the launcher, the demo and the soak program, so each refuses the same texts.

#include <cerrno>
#include <cstdlib>

inline bool ParseCount(const char* text, long* out) {
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(text, &end, 10);
  if (errno || end == text || *end || value <= 0) return false;
  *out = value;
  return true;
}
