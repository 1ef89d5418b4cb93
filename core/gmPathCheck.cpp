/*
 * Scans the name once and tests each component for ".." when its closing slash or the final NUL is
 * reached.
 */
#include "core/gmPathCheck.h"

namespace gm {

bool IsSafeRelativePath(const char* name) {
  if (!name || !*name || name[0] == '/') return false;
  const char* component = name;
  for (const char* p = name;; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (c == '/' || c == 0) {
      // The length test keeps names such as "..a" and "..." acceptable.
      if (p - component == 2 && component[0] == '.' && component[1] == '.') return false;
      if (c == 0) return true;
      component = p + 1;
    } else if (c == '\\' || c < 0x20 || c == 0x7F) {
      return false;
    }
  }
}

}  // namespace gm
