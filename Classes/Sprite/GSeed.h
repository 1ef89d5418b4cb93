#pragma once
// The game's one pseudo-random seed. Each draw steps it (seed x 214013 + 2531011, wrapping at 32
// bits) and takes seed ^ (seed >> 15); callers that want other bits of the step read the seed itself.
// The start value is fixed, so a run is the same every time until something sets the seed.

#include <cstdint>

class GSeed {
 public:
  static constexpr uint32_t kMultiplier = 214013u;
  static constexpr uint32_t kIncrement = 2531011u;
  static constexpr uint32_t kStart = 287475814u;  // the seed of a fresh process

  GSeed() = delete;

  // One step; answers the new seed.
  static uint32_t Step();
  // One step; answers the drawn value, seed ^ (seed >> 15).
  static uint32_t Next();
  // One step; answers the drawn value modulo range. A range of 0 still steps and answers 0.
  static uint32_t Draw(uint32_t range);
  // The seed as it stands (the value behind the last step).
  static uint32_t Get() { return ms_nSeed; }
  // For a new game's seed, tests and replays.
  static void Set(uint32_t seed) { ms_nSeed = seed; }

 private:
  static uint32_t ms_nSeed;
};
