/*
 * Checks the priority, tag and text of logged lines, the two lines of a failed assertion, and what
 * reaches standard error. A Capture takes over the sink while it lives and then gives it back, so
 * most tests read their lines from one; the last test points descriptor 2 at a file instead.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "engine/log/Log.h"
#include "support/TestSupport.h"

namespace {

// The macro returns from the function around it, so it needs one of its own; the log line names
// that function.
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
  // The sink refers to a local variable, so it must be replaced before the test returns.
  engine::log::SetSink(previous);
  EXPECT_EQ(outer, std::vector<std::string>{"outer"});
}

// Without a capture, lines go to standard error; a text that ends in its own line break gets no
// second one (the Java entries log that way), every other text gets one.
TEST(Log, StderrEndsEachLineOnce) {
  testsupport::TempDir dir;
  const std::string path = dir.file("stderr.txt");
  // Flushed before each switch of the descriptor, so that buffered text ends up on the side it was
  // written for.
  std::fflush(stderr);
  int saved = ::dup(2);
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  ::dup2(fd, 2);
  ::close(fd);
  LOGI("---------------Java_entry\n");
  LOGI("plain");
  LOGI("%s", "");
  // Only the end of the text matters: the break inside it stays and one is added.
  engine::log::EngineLog("two\nlines");
  std::fflush(stderr);
  ::dup2(saved, 2);
  ::close(saved);
  EXPECT_EQ(testsupport::ReadFile(path),
            "I/libtolvane: ---------------Java_entry\n"
            "I/libtolvane: plain\n"
            "I/libtolvane: \n"
            "D/tolvane-engine: two\nlines\n");
}
