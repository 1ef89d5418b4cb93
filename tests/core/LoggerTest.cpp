/*
 * Writes through the logger and reads the resulting files back, covering the default file, a named
 * one, and a device that refuses every write.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "core/gmLogger.h"
#include "support/StorageFixture.h"
#include "support/TestSupport.h"

namespace {

using testsupport::FileExists;
using testsupport::ReadFile;
using testsupport::WriteFile;

class LoggerTest : public testsupport::StorageFixture {
 protected:
  LoggerTest() : StorageFixture(true) {}
};

TEST_F(LoggerTest, WithoutInitTheLogGoesUnderTheWritableRoot) {
  gm::Logger log;
  // A length of -1 takes the whole text and 2 takes only "de"; empty and null texts add nothing,
  // which leaves "abcde".
  log.Log("abc", -1);
  log.Log("defgh", 2);
  log.Log("", -1);
  log.Log(nullptr, 4);
  log.Destory();
  EXPECT_EQ(ReadFile(sd.file("log_gm.txt")), "abcde");
  EXPECT_FALSE(FileExists(package.file("log_gm.txt")));
}

TEST_F(LoggerTest, InitStartsTheFileAfresh) {
  WriteFile(sd.file("logs/run.txt"), "old lines\n");
  {
    gm::Logger log;
    log.Init("logs/run.txt");
    log.Log("new\n", -1);
  }  // the destructor closes it
  EXPECT_EQ(ReadFile(sd.file("logs/run.txt")), "new\n");

  // A name that cannot be a file: the next line goes to the default file instead.
  gm::Logger log;
  log.Init(nullptr);
  log.Log("fallback", -1);
  log.Destory();
  EXPECT_EQ(ReadFile(sd.file("log_gm.txt")), "fallback");
}

TEST_F(LoggerTest, AFullDiskLosesLinesOnly) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full here";
  gm::Logger log;
  log.Init("/dev/full");
  const std::string line(1000, 'x');
  // These are 500,000 bytes in all, more than a typical output buffer holds, so a buffered writer
  // meets the failure while logging and not just on closing.
  for (int i = 0; i < 500; ++i) log.Log(line.c_str(), -1);
  log.Destory();
  // And the logger goes on working afterwards.
  log.Init("after.txt");
  log.Log("ok", -1);
  log.Destory();
  EXPECT_EQ(ReadFile(sd.file("after.txt")), "ok");
}

}  // namespace
