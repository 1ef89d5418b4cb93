/*
 * Runs bytes through a 256-entry table built at compile time, on a register that starts as all
 * ones and is inverted at the end, so StrCrc of a text equals MemCrc of the same bytes with
 * previous 0.
 */
#include "core/gmCrc.h"

#include <array>

namespace gm {

namespace {

constexpr uint32_t kPolynomial = 0x04C11DB7u;

constexpr std::array<uint32_t, 256> MakeTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t reg = i << 24;
    // For i = 1, seven shifts bring the bit to the top and the eighth pushes it out, leaving
    // table[1] = 0x04C11DB7.
    for (int step = 0; step < 8; ++step) reg = (reg & 0x80000000u) ? (reg << 1) ^ kPolynomial : reg << 1;
    table[i] = reg;
  }
  return table;
}

constexpr std::array<uint32_t, 256> kTable = MakeTable();

inline uint32_t Step(uint32_t reg, unsigned char byte) {
  return kTable[byte ^ (reg >> 24)] ^ (reg << 8);
}

}  // namespace

uint32_t MemCrc(const void* block, int length, uint32_t previous) {
  if (length <= 0 || !block) return previous;
  const unsigned char* p = static_cast<const unsigned char*>(block);
  // Undoes the final inversion of the call before, so a block can be fed in pieces.
  uint32_t reg = ~previous;
  for (int i = 0; i < length; ++i) reg = Step(reg, p[i]);
  return ~reg;
}

uint32_t StrCrc(const char* text) {
  if (!text || !*text) return 0;
  uint32_t reg = 0xFFFFFFFFu;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) reg = Step(reg, *p);
  return ~reg;
}

uint32_t StrCrc(const unsigned short* text) {
  if (!text || !*text) return 0;
  uint32_t reg = 0xFFFFFFFFu;
  for (const unsigned short* p = text; *p; ++p) {
    reg = Step(reg, static_cast<unsigned char>(*p & 0xFF));
    reg = Step(reg, static_cast<unsigned char>(*p >> 8));
  }
  return ~reg;
}

}  // namespace gm
