#include <gtest/gtest.h>

#include "engine/log/Log.h"

namespace {

int ReturnsAfterAssert(bool ok) {
  GM_ASSERT_RETURN(ok, "value is bad", -1);
  return 1;
}

}  // namespace

TEST(Log, CaptureSeesPriorityTagAndFormattedText) {
  engine::log::Capture capture;
  LOGI("open file fail : %s", "a.xml");
  engine::log::EngineLog("Load Map %s Success!", "m.tmx");
  auto lines = capture.Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].priority, engine::log::kInfo);
  EXPECT_EQ(lines[0].tag, "libtolvane");
  EXPECT_EQ(lines[0].text, "open file fail : a.xml");
  EXPECT_EQ(lines[1].tag, engine::log::kEngineTag);
  EXPECT_EQ(lines[1].text, "Load Map m.tmx Success!");
}

TEST(Log, AssertionLogsTwoLinesAndReturns) {
  engine::log::Capture capture;
  EXPECT_EQ(ReturnsAfterAssert(false), -1);
  EXPECT_EQ(ReturnsAfterAssert(true), 1);
  auto lines = capture.Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, "Assert failed: value is bad");
  EXPECT_EQ(lines[1].priority, engine::log::kError);
  EXPECT_EQ(lines[1].tag, engine::log::kAssertTag);
  EXPECT_NE(lines[1].text.find("function:ReturnsAfterAssert line:"), std::string::npos);
}

TEST(Log, CaptureEndsAndRestoresThePreviousSink) {
  std::vector<std::string> outer;
  auto previous = engine::log::SetSink([&](const engine::log::Line& l) { outer.push_back(l.text); });
  {
    engine::log::Capture capture;
    LOGI("inner");
    EXPECT_TRUE(capture.Has("inner"));
  }
  LOGI("outer");
  engine::log::SetSink(previous);
  EXPECT_EQ(outer, std::vector<std::string>{"outer"});
}
