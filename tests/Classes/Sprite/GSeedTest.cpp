// The game's one seed: its start value, its step, the drawn value and the raw seed.

#include <gtest/gtest.h>

#include "Classes/Sprite/GSeed.h"
#include "engine/log/Log.h"

namespace {

// Runs first in this program, before anything set the seed.
TEST(GSeedTest, AFreshProcessStartsFromTheSameSeedAndDrawsTheSameRow) {
  EXPECT_EQ(GSeed::Get(), GSeed::kStart);
  // seed = seed * 214013 + 2531011 (32 bits); value = seed ^ (seed >> 15).
  EXPECT_EQ(GSeed::Next(), 2452437449u);
  EXPECT_EQ(GSeed::Get(), 2452364689u);
  EXPECT_EQ(GSeed::Draw(101), 56u);  // 1513061967 % 101
  EXPECT_EQ(GSeed::Step(), 24346771u);
  EXPECT_EQ(GSeed::Get(), 24346771u);
}

TEST(GSeedTest, SetReplaysAndTheStepWrapsAt32Bits) {
  GSeed::Set(GSeed::kStart);
  const uint32_t first = GSeed::Draw(61);
  const uint32_t second = GSeed::Draw(61);
  GSeed::Set(GSeed::kStart);
  EXPECT_EQ(GSeed::Draw(61), first);
  EXPECT_EQ(GSeed::Draw(61), second);

  GSeed::Set(0xFFFFFFFFu);
  EXPECT_EQ(GSeed::Next(), 2316928u);
  EXPECT_EQ(GSeed::Get(), 2316998u);
  // The upper bits of the raw seed, as the jellyfish reads them.
  EXPECT_EQ(GSeed::Get() >> 16, 35u);
}

TEST(GSeedTest, AnEmptyRangeStillStepsAndDrawsZero) {
  GSeed::Set(7);
  engine::log::Capture cap;
  EXPECT_EQ(GSeed::Draw(0), 0u);
  EXPECT_EQ(GSeed::Get(), 7u * GSeed::kMultiplier + GSeed::kIncrement);
  EXPECT_EQ(cap.Count("GSeed::Draw: empty range"), 1);
  EXPECT_EQ(GSeed::Draw(1), 0u);
}

}  // namespace
