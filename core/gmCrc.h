#pragma once
// CRC-32 of texts and memory blocks (the BZIP2 form: MSB first, no reflection). Used for quick keys
// and for checking saved blocks.

#include <cstdint>

namespace gm {

// CRC of the bytes up to the NUL; an empty or null text gives 0.
uint32_t StrCrc(const char* text);
// CRC of the 16-bit units up to the 0 unit, each unit fed low byte first.
uint32_t StrCrc(const unsigned short* text);
// CRC of a block, continuing from previous (0 to start). A length of 0 or less returns previous.
uint32_t MemCrc(const void* block, int length, uint32_t previous);

}  // namespace gm
