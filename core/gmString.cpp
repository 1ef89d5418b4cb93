#include "core/gmString.h"

#include <ostream>

namespace gm {

// The three forms the game uses: bytes everywhere, 16- and 32-bit units for the text converters.
template class TStringBase<char>;
template class TStringBase<unsigned short>;
template class TStringBase<unsigned int>;

void PrintTo(const TStringBase<char>& s, std::ostream* os) {
  *os << '"' << s.c_str() << '"';
}

}  // namespace gm
