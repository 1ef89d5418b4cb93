/*
 * Checks that the integer store keeps its values on disk through restarts, torn writes, damaged
 * files and folders it cannot write to. A restart is played by destroying the singleton and asking
 * for it again, which makes the next instance read the file afresh. A set value is written out at
 * once, so tests can look at the file right after setting. Each test has its own temporary folder
 * as the writable path.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/log/Log.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "support/TestSupport.h"

namespace {

using engine::UserDefault;

class UserDefaultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Destroyed before the folder changes, so that no instance left from earlier carries its
    // values or path into this test.
    UserDefault::destroyInstance();
    engine::FileUtils::getInstance()->setWritablePath(dir.path());
  }
  void TearDown() override {
    UserDefault::destroyInstance();
    engine::FileUtils::getInstance()->reset();
  }
  // Forgets what is in memory, as a restart would.
  UserDefault* restart() {
    UserDefault::destroyInstance();
    return UserDefault::getInstance();
  }
  std::string file() const { return dir.file(UserDefault::kFileName); }

  testsupport::TempDir dir;
};

TEST_F(UserDefaultTest, ValuesSurviveARestart) {
  UserDefault* ud = UserDefault::getInstance();
  EXPECT_EQ(ud->getIntegerForKey("GetShowAdmobFullTimes"), 0);
  // The first lookup's default was not stored: the key is still absent and the new default comes
  // back.
  EXPECT_EQ(ud->getIntegerForKey("GetShowAdmobFullTimes", 7), 7);
  ud->setIntegerForKey("GetShowAdmobFullTimes", 3);
  ud->setIntegerForKey("2026126gift", 1);
  // The lowest int has to be built this way, since 2147483648 does not fit an int and so cannot
  // simply be negated as one. It checks the far end of the range.
  ud->setIntegerForKey("odd key = with spaces", -2147483647 - 1);
  ud->setIntegerForKey("GetShowAdmobFullTimes", 4);

  ud = restart();
  EXPECT_EQ(ud->getIntegerForKey("GetShowAdmobFullTimes"), 4);
  EXPECT_EQ(ud->getIntegerForKey("2026126gift"), 1);
  EXPECT_EQ(ud->getIntegerForKey("odd key = with spaces"), -2147483647 - 1);
  // The lines are ordered by key in byte order, '2' before 'G' before 'o'. The value stands first
  // and ends at the tab, so the key may hold spaces and equals signs without any escaping.
  EXPECT_EQ(testsupport::ReadFile(file()),
            "tolvane-userdefault 1\n1\t2026126gift\n4\tGetShowAdmobFullTimes\n-2147483648\todd key = with "
            "spaces\n");
}

TEST_F(UserDefaultTest, WritesANewFileAndNeverTouchesTheOldOneInPlace) {
  UserDefault::getInstance()->setIntegerForKey("a", 1);
  // A second name for the old file: an in-place write would show through it.
  std::string old = dir.file("old-link");
  // A hard link names the same file data, not the path. If the store renames a new file over the
  // old path, the link still leads to the old content.
  ASSERT_EQ(::link(file().c_str(), old.c_str()), 0);
  UserDefault::getInstance()->setIntegerForKey("a", 2);
  EXPECT_EQ(testsupport::ReadFile(old), "tolvane-userdefault 1\n1\ta\n");
  EXPECT_EQ(restart()->getIntegerForKey("a"), 2);
  // The temporary file was renamed, not copied, so nothing of it stays behind.
  EXPECT_FALSE(testsupport::FileExists(file() + ".tmp"));
}

TEST_F(UserDefaultTest, CrashBeforeTheRenameKeepsTheOldValues) {
  UserDefault::getInstance()->setIntegerForKey("a", 1);
  // What a crash while writing leaves behind: a torn temporary file beside the old one.
  ASSERT_TRUE(testsupport::WriteFile(file() + ".tmp", "tolvane-userdefault 1\n9\ta\n5\t"));
  // The torn file claims a = 9. Reading back 1 shows that loading ignores it.
  UserDefault* ud = restart();
  EXPECT_EQ(ud->getIntegerForKey("a"), 1);
  // The next write has to get past the leftover temporary file and must not pick up its contents.
  ud->setIntegerForKey("b", 2);
  ud = restart();
  EXPECT_EQ(ud->getIntegerForKey("a"), 1);
  EXPECT_EQ(ud->getIntegerForKey("b"), 2);
}

TEST_F(UserDefaultTest, BadFilesAndKeysAreLoggedAndSkipped) {
  // log is a part of the expected message, or null when nothing should be logged; a is the value
  // expected for key "a", with -1 meaning absent. In the second case three lines are bad: x is no
  // number, 99999999999 exceeds an int, and notab has no tab, yet 5 is still read. The blank line
  // in the third is passed over silently.
  struct Case {
    const char* bytes;
    const char* log;
    int a;
  } cases[] = {
      {"something else\n1\ta\n", "is not a user-defaults file, starting empty", -1},
      {"tolvane-userdefault 1\n5\ta\nx\tb\n99999999999\tc\nnotab\n", "skipped 3 bad lines in ", 5},
      {"tolvane-userdefault 1\n\n5\ta\n", nullptr, 5},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(testsupport::WriteFile(file(), c.bytes));
    engine::log::Capture cap;
    EXPECT_EQ(restart()->getIntegerForKey("a", -1), c.a) << c.bytes;
    bool logged = false;
    // The null check comes first in the condition, as find must not be given a null pointer.
    for (const std::string& t : cap.Texts()) logged |= c.log && t.find(c.log) != std::string::npos;
    EXPECT_EQ(logged, c.log != nullptr) << c.bytes;
  }

  engine::log::Capture cap;
  UserDefault* ud = UserDefault::getInstance();
  ud->setIntegerForKey("", 1);
  // A line break in a key would split its entry into two lines of the file, so such a key is
  // refused and the old contents stay readable.
  ud->setIntegerForKey("two\nlines", 1);
  EXPECT_TRUE(cap.Has("UserDefault: refused key \"\""));
  EXPECT_TRUE(cap.Has("UserDefault: refused key \"two\nlines\""));
  EXPECT_EQ(restart()->getIntegerForKey("two\nlines", -1), -1);
}

TEST_F(UserDefaultTest, UnwritableFolderKeepsTheValueInMemory) {
  // The parent folder does not exist either, so the file cannot be opened for writing.
  engine::FileUtils::getInstance()->setWritablePath(dir.file("missing/folder"));
  UserDefault* ud = restart();
  engine::log::Capture cap;
  ud->setIntegerForKey("a", 3);
  EXPECT_EQ(ud->getIntegerForKey("a"), 3);
  EXPECT_FALSE(ud->flush());
  // One message comes from the failed write inside the set and one from the explicit flush, so a
  // failure is reported each time and not just once.
  EXPECT_EQ(cap.Texts().size(), 2u);
}

}  // namespace
