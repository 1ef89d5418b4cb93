/*
 * Checks how FileCenter divides work between a writable folder and a read-only package, using real
 * files in scratch folders. A test typically seeds one or both folders, calls FileCenter's static
 * functions, then compares the returned text, the files on disk and the captured log lines.
 * Because the same relative name may exist in both folders with different contents, the value that
 * comes back shows which copy was used. The settings tests go further and save through
 * gm::Setting, so they also depend on the gm::Archive roots in force when the store is loaded.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <string>

#include "Classes/App/FileCenter.h"
#include "core/gmArchive.h"
#include "engine/log/Log.h"
#include "engine/storage/FileUtils.h"
#include "support/StorageFixture.h"
#include "support/TestSupport.h"

namespace {

using S = gm::TStringBase<char>;
using testsupport::FileExists;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

// Takes ownership of the reader and frees it on return, so callers can pass the result of an open
// call directly. A null reader becomes "<null>", which keeps a failed open distinct from an empty
// file. The string is built from Data and Size, so embedded zero bytes survive.
std::string Text(gm::FileReader* reader) {
  std::unique_ptr<gm::FileReader> owned(reader);
  return owned ? std::string(owned->Data(), owned->Size()) : std::string("<null>");
}

// Writable storage and the package are two scratch folders; the resource root is the package, so a
// store read from there saves under the writable root.
class FileCenterTest : public testsupport::StorageFixture {
 protected:
  FileCenterTest() : StorageFixture(true) {}
};

TEST_F(FileCenterTest, ReadersPreferTheWritableCopy) {
  WriteFile(sd.file("pack0/both.txt"), "sd");
  WriteFile(package.file("pack0/both.txt"), "package");
  WriteFile(package.file("pack0/packaged.txt"), "package only");

  EXPECT_EQ(Text(FileCenter::openFileReader_OnSDorInternal(S("pack0/both.txt"))), "sd");
  EXPECT_EQ(Text(FileCenter::openFileReader_OnSDorInternal(S("pack0/packaged.txt"))), "package only");
  EXPECT_EQ(Text(FileCenter::openFileReader_OnSDorInternal(S("pack0/none.txt"))), "<null>");
  EXPECT_EQ(Text(FileCenter::openFileReader_OnSDorInternal(S(""))), "<null>");
  // With true the package copy is read even though a writable one exists. With false only the
  // writable folder is searched, so the packaged-only name below gives no reader instead of
  // falling back.
  EXPECT_EQ(Text(FileCenter::openFileReader(S("pack0/both.txt"), true)), "package");
  EXPECT_EQ(Text(FileCenter::openFileReader(S("pack0/both.txt"), false)), "sd");
  EXPECT_EQ(Text(FileCenter::openFileReader(S("pack0/packaged.txt"), false)), "<null>");
}

TEST_F(FileCenterTest, ExistenceChecksAndTheirLogLines) {
  WriteFile(sd.file("pack0/a.txt"), "x");
  WriteFile(package.file("pack0/b.txt"), "x");
  engine::log::Capture cap;
  EXPECT_TRUE(FileCenter::isFileExitOnSD(S("pack0/a.txt")));
  EXPECT_FALSE(FileCenter::isFileExitOnSD(S("pack0/b.txt")));
  // The failed check logs the full path under the writable root, although the package does hold
  // this file.
  EXPECT_TRUE(cap.Has("open file fail OpenFileOnSDOnly : " + sd.file("pack0/b.txt")));
  EXPECT_FALSE(FileCenter::isFileExitOnSD(S("")));
  EXPECT_TRUE(cap.Has("open file fail : filename empty"));

  EXPECT_TRUE(FileCenter::isFileExitInternal(S("pack0/b.txt")));
  EXPECT_TRUE(cap.Has("check isFileExitInternal : " + package.file("pack0/b.txt")));
  EXPECT_FALSE(FileCenter::isFileExitInternal(S("pack0/a.txt")));
  EXPECT_TRUE(cap.Has("check isFileExitInternal : "));
  // The full path is resolved against the package alone: a file present only in the writable
  // folder gives an empty string.
  EXPECT_EQ(std::string(FileCenter::GetFullPath(S("pack0/b.txt")).c_str()), package.file("pack0/b.txt"));
  EXPECT_TRUE(FileCenter::GetFullPath(S("pack0/a.txt")).empty());
}

TEST_F(FileCenterTest, CreatedFilesReplaceOldOnesWhole) {
  WriteFile(sd.file("pack0/net_tuijian/config.xml"), "old content");
  EXPECT_TRUE(FileCenter::createNewFileOnSD(S("pack0/net_tuijian/config.xml")));
  EXPECT_EQ(ReadFile(sd.file("pack0/net_tuijian/config.xml")), "");

  // The array has 10 bytes: "new", a zero, "bytes" and the terminator that sizeof counts. Code
  // that treated the data as a C string would stop after 3.
  const char bytes[] = "new\0bytes";
  EXPECT_TRUE(FileCenter::createNewFileOnSD(S("pack0/net_tuijian/icon.png"), bytes, sizeof(bytes)));
  EXPECT_EQ(ReadFile(sd.file("pack0/net_tuijian/icon.png")), std::string(bytes, sizeof(bytes)));
  // The content goes through a ".tmp" sibling, which must be gone once the write has succeeded.
  EXPECT_FALSE(FileExists(sd.file("pack0/net_tuijian/icon.png.tmp")));
  // A null buffer with a nonzero length is refused before any file appears under the final name.
  EXPECT_FALSE(FileCenter::createNewFileOnSD(S("pack0/x.bin"), nullptr, 4));
  EXPECT_FALSE(FileExists(sd.file("pack0/x.bin")));
}

TEST_F(FileCenterTest, NamesFromOutsideMustStayUnderTheWritableRoot) {
  const char* names[] = {"../escape.png", "pack0/../../escape.png", "/tmp/escape.png", "pack0\\x.png", "",
                         "a\nb"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    // Each name gets its own capture. For the empty name the expected text is just the prefix,
    // which a refusal logged for an earlier name would also contain.
    engine::log::Capture cap;
    EXPECT_FALSE(FileCenter::createNewFileOnSD(S(name), "x", 1));
    EXPECT_TRUE(cap.Has(std::string("refused file name : ") + name));
  }
  // Both "../escape.png" and "pack0/../../escape.png" would resolve to this place, one level above
  // the writable root.
  EXPECT_FALSE(FileExists(sd.path() + "/../escape.png"));
}

TEST_F(FileCenterTest, FailedWriteKeepsTheOldFile) {
  WriteFile(sd.file("pack0/keep.dat"), "precious");
  // A folder where the temporary file goes: nothing can be written there, not even by root.
  ASSERT_EQ(mkdir(sd.file("pack0/keep.dat.tmp").c_str(), 0775), 0);
  engine::log::Capture cap;
  EXPECT_FALSE(FileCenter::createNewFileOnSD(S("pack0/keep.dat"), "new", 3));
  // The form without data must also fail here; emptying the target directly would lose the old
  // content.
  EXPECT_FALSE(FileCenter::createNewFileOnSD(S("pack0/keep.dat")));
  // The log names the final path, not the temporary one.
  EXPECT_TRUE(cap.Has("open file write fail : " + sd.file("pack0/keep.dat")));
  EXPECT_EQ(ReadFile(sd.file("pack0/keep.dat")), "precious");
}

TEST_F(FileCenterTest, LoadSettingFromWhereItIs) {
  // The values 1, 2 and 3 differ per file, so the number read back identifies the file that was
  // loaded.
  WriteFile(sd.file("pack0/sd.xml"), "<v>1</v>\n\n");
  WriteFile(package.file("pack0/sd.xml"), "<v>2</v>\n\n");
  WriteFile(package.file("pack0/inter.xml"), "<v>3</v>\n\n");
  engine::log::Capture cap;
  {
    gm::Setting s;
    FileCenter::loadSettingOrCreateOne(s, S("pack0/sd.xml"));
    EXPECT_TRUE(cap.Has("--- loadSettingOrCreateOne pack0/sd.xml"));
    EXPECT_TRUE(cap.Has("--- on sd"));
    EXPECT_EQ(s.GetValueInt(S("v"), 0), 1);
  }
  {
    gm::Setting s;
    FileCenter::loadSettingOrCreateOne(s, S("pack0/inter.xml"));
    EXPECT_TRUE(cap.Has("--- on inter"));
    EXPECT_EQ(s.GetValueInt(S("v"), 0), 3);
    // Changes land in the writable copy; the package stays as shipped.
    s.SetValueInt(S("v"), 4);
    EXPECT_TRUE(s.SaveChanged());
  }
  EXPECT_EQ(ReadFile(sd.file("pack0/inter.xml")), "<v>4</v>\n\n");
  EXPECT_EQ(ReadFile(package.file("pack0/inter.xml")), "<v>3</v>\n\n");
}

// As the launcher sets it up: one root for reading and writing, the package somewhere else.
TEST_F(FileCenterTest, PackagedSettingSavesToTheWritableCopyWhenThePackageLiesOutsideTheRoots) {
  // After this the package folder is no longer one of the archive's roots, yet the load must still
  // find the file there and the save must go to the writable folder.
  gm::Archive::ResetRoots();
  gm::Archive::SetResourceRootPath(S(sd.path().c_str()));
  WriteFile(package.file("pack0/net_tuijian/tuijian.xml"), "<version>3</version>\n\n");
  {
    engine::log::Capture cap;
    gm::Setting s;
    FileCenter::loadSettingOrCreateOne(s, S("pack0/net_tuijian/tuijian.xml"));
    EXPECT_TRUE(cap.Has("--- on inter"));
    EXPECT_EQ(s.GetValueInt(S("version"), 0), 3);
    s.SetValueInt(S("version"), 4);
    EXPECT_TRUE(s.SaveChanged());
  }
  EXPECT_EQ(ReadFile(package.file("pack0/net_tuijian/tuijian.xml")), "<version>3</version>\n\n");
  EXPECT_EQ(ReadFile(sd.file("pack0/net_tuijian/tuijian.xml")), "<version>4</version>\n\n");

  // The next start reads the writable copy.
  engine::log::Capture cap;
  // A second store has to take its value from disk, so reading 4 shows that the saved copy now
  // wins over the package's 3.
  gm::Setting again;
  FileCenter::loadSettingOrCreateOne(again, S("pack0/net_tuijian/tuijian.xml"));
  EXPECT_TRUE(cap.Has("--- on sd"));
  EXPECT_EQ(again.GetValueInt(S("version"), 0), 4);
}

// An empty file counts as a valid store: the first load creates it and lookups return the caller's
// default, and the second load finds it in the writable folder.
TEST_F(FileCenterTest, MissingSettingIsCreatedEmpty) {
  engine::log::Capture cap;
  {
    gm::Setting s;
    FileCenter::loadSettingOrCreateOne(s, S("pack0/net_tuijian/tuijian.xml"));
    EXPECT_TRUE(cap.Has("--- not on sd and inter"));
    EXPECT_TRUE(s.IsValid());
    EXPECT_EQ(s.GetValueInt(S("version"), 0), 0);
  }
  EXPECT_EQ(ReadFile(sd.file("pack0/net_tuijian/tuijian.xml")), "");

  cap.Clear();
  gm::Setting s;
  FileCenter::loadSettingOrCreateOne(s, S("pack0/net_tuijian/tuijian.xml"));
  EXPECT_TRUE(cap.Has("--- on sd"));
  EXPECT_TRUE(s.IsValid());
}

TEST_F(FileCenterTest, BrokenOrUnwritableSettingLeavesTheGameGoing) {
  // A broken writable copy is neither emptied nor replaced.
  const std::string broken = "<version>3</version><packs>";
  WriteFile(sd.file("pack0/broken.xml"), broken);
  {
    engine::log::Capture cap;
    gm::Setting s;
    FileCenter::loadSettingOrCreateOne(s, S("pack0/broken.xml"));
    EXPECT_TRUE(cap.Has("--- on sd"));
    EXPECT_FALSE(s.IsValid());
    // The version element is complete, but packs is never closed. Getting the default -1 instead
    // of 3 shows that nothing from a partly readable file is exposed.
    EXPECT_EQ(s.GetValueInt(S("version"), -1), -1);
  }
  EXPECT_EQ(ReadFile(sd.file("pack0/broken.xml")), broken);

  // Nowhere to write: the store stays inert and nothing is left behind.
  gm::Archive::SetResourceWriteablePath(S((sd.path() + "/blocked").c_str()));
  // With a regular file in place of the writable root, no pack0 folder can be made beneath it, so
  // creating the setting must fail.
  WriteFile(sd.file("blocked"), "a file, not a folder");
  engine::log::Capture cap;
  gm::Setting s;
  FileCenter::loadSettingOrCreateOne(s, S("pack0/new.xml"));
  EXPECT_FALSE(s.IsValid());
  EXPECT_TRUE(cap.Has("open file write fail : " + sd.path() + "/blocked/pack0/new.xml"));
  EXPECT_EQ(ReadFile(sd.file("blocked")), "a file, not a folder");
}

}  // namespace
