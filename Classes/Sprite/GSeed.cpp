/*
 * Steps one shared linear congruential seed and folds its high bits into the low ones before a
 * range is applied.
 */
#include "Classes/Sprite/GSeed.h"

#include "engine/log/Log.h"

uint32_t GSeed::ms_nSeed = GSeed::kStart;

uint32_t GSeed::Step() {
  ms_nSeed = ms_nSeed * kMultiplier + kIncrement;
  return ms_nSeed;
}

uint32_t GSeed::Next() {
  const uint32_t seed = Step();
  return seed ^ (seed >> 15);
}

uint32_t GSeed::Draw(uint32_t range) {
  const uint32_t value = Next();
  if (range == 0) {
    LOGI("GSeed::Draw: empty range");
    return 0;
  }
  return value % range;
}
