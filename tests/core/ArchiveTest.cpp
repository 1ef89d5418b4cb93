/*
 * Resolves and manipulates paths under a resource root, a writable root and a fallback asset root,
 * using real scratch folders. The roots are static state of Archive, so the fixture resets them
 * around each test. Reads look under the resource root first and then fall back to the asset root,
 * while creating, renaming and deleting go to the writable root. A switch, on by default, ties the
 * writable root to the resource root. Archive objects add listing and deletion for one path.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/gmArchive.h"
#include "engine/log/Log.h"
#include "support/TestSupport.h"

namespace {

using gm::Archive;
using S = gm::TStringBase<char>;
using testsupport::FileExists;
using testsupport::TempDir;
using testsupport::WriteFile;

std::string Str(const S& s) {
  return s.c_str();
}

// Folders are listed in no fixed order, so the names are sorted before they are compared.
std::vector<std::string> Sorted(const Archive::StringArray& names) {
  std::vector<std::string> out;
  for (const S& n : names) out.push_back(n.c_str());
  std::sort(out.begin(), out.end());
  return out;
}

class ArchiveTest : public ::testing::Test {
 protected:
  // Roots left by an earlier test would change how every path here resolves.
  void SetUp() override { Archive::ResetRoots(); }
  void TearDown() override { Archive::ResetRoots(); }

  // Separate resource and writable roots in two scratch folders.
  void SplitRoots() {
    // The switch has to be off first: while it is on, setting a writable path has no effect.
    Archive::SetResourceSameReadWritePath(false);
    Archive::SetResourceRootPath(S(res.path().c_str()));
    Archive::SetResourceWriteablePath(S(wr.path().c_str()));
  }

  TempDir res;
  TempDir wr;
};

TEST_F(ArchiveTest, DefaultRootsResolveAgainstTheCurrentFolder) {
  EXPECT_EQ(Str(Archive::GetResourceRootPath()), ".");
  EXPECT_EQ(Str(Archive::GetResourceWriteablePath()), ".");
  EXPECT_TRUE(Archive::GetResourceSameReadWritePath());
  EXPECT_EQ(Str(Archive::GetFullWritePath(S("pack0/config.xml"))), "./pack0/config.xml");
  // Not under the resource root: the two empty asset strings and their separators.
  EXPECT_EQ(Str(Archive::GetFullReadPath(S("pack0/no-such-config.xml"))), "//pack0/no-such-config.xml");

  Archive::SetResourceRootPath(S(res.path().c_str()));
  WriteFile(res.file("pack0/config.xml"), "<x/>");
  // The same kind of relative path now resolves under the resource root, because the file exists
  // there; existence decides between the two roots.
  EXPECT_EQ(Str(Archive::GetFullReadPath(S("pack0/config.xml"))), res.file("pack0/config.xml"));
}

TEST_F(ArchiveTest, SameReadWriteSwitchTiesTheWritableRoot) {
  Archive::SetResourceRootPath(S("/r"));
  EXPECT_EQ(Str(Archive::GetResourceWriteablePath()), "/r");
  // Ignored while the roots are tied; the writable root stays "/r".
  Archive::SetResourceWriteablePath(S("/w"));
  EXPECT_EQ(Str(Archive::GetResourceWriteablePath()), "/r");
  // Equal roots leave absolute paths alone.
  EXPECT_EQ(Str(Archive::GetFullWritePath(S("/r/a"))), "/r/a");
  EXPECT_EQ(Str(Archive::GetFullReadPath(S("/r/a"))), "/r/a");

  Archive::SetResourceSameReadWritePath(false);
  Archive::SetResourceWriteablePath(S("/w"));
  EXPECT_EQ(Str(Archive::GetResourceWriteablePath()), "/w");
  // Once untied, a new resource root no longer moves the writable one.
  Archive::SetResourceRootPath(S("/r2"));
  EXPECT_EQ(Str(Archive::GetResourceWriteablePath()), "/w");
}

// A path under either root is rewritten to the root asked for: "/r/a/b" becomes "/w/a/b" for
// writing, and "/w/a" becomes "/r/a" for reading. A path under neither root comes back unchanged,
// and an empty root matches nothing. With nested roots the inner one is tested first; otherwise
// writing "/r/w/a" would give "/r/w/w/a".
TEST_F(ArchiveTest, AbsolutePathsMoveBetweenRootsOnlyAtAComponentBoundary) {
  struct Case {
    const char* resource;
    const char* writable;
    const char* path;
    const char* write;
    const char* read;
  };
  const Case cases[] = {
      {"/r", "/w", "/r/a/b", "/w/a/b", "/r/a/b"},
      {"/r", "/w", "/w/a", "/w/a", "/r/a"},
      {"/r", "/w", "/x/y", "/x/y", "/x/y"},
      {"/r", "/w", "/r", "/w", "/r"},
      {"/r", "/w", "/rx/a", "/rx/a", "/rx/a"},  // "/r" is not a prefix of the folder "/rx"
      {"/r", "/w", "/wide/a", "/wide/a", "/wide/a"},
      {"/r/", "/w/", "/r/a", "/w/a", "/r/a"},  // trailing slashes on the roots
      {"", "/w", "/r/a", "/r/a", "/r/a"},
      {"/r", "", "/w/a", "/w/a", "/w/a"},
      // One root inside the other: a path under the inner root belongs to it.
      {"/r", "/r/w", "/r/w/a", "/r/w/a", "/r/a"},
      {"/r", "/r/w", "/r/a", "/r/w/a", "/r/a"},
      {"/r/p", "/r", "/r/p/a", "/r/a", "/r/p/a"},
  };
  // The two roots can differ only while the switch is off.
  Archive::SetResourceSameReadWritePath(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.resource) + " " + c.writable + " " + c.path);
    Archive::SetResourceRootPath(S(c.resource));
    Archive::SetResourceWriteablePath(S(c.writable));
    EXPECT_EQ(Str(Archive::GetFullWritePath(S(c.path))), c.write);
    EXPECT_EQ(Str(Archive::GetFullReadPath(S(c.path))), c.read);
  }
  // An empty path counts as relative.
  EXPECT_TRUE(Archive::IsRelativePath(S("")));
  EXPECT_TRUE(Archive::IsRelativePath(S("a/b")));
  EXPECT_FALSE(Archive::IsRelativePath(S("/a")));
}

// The fallback joins asset root, prefix and path with slashes. Once a file of that name is written
// under the resource root, the same call returns that one instead.
TEST_F(ArchiveTest, RelativeReadsFallBackToTheAssetRoot) {
  SplitRoots();
  engine::log::Capture cap;
  Archive::SetAssetRootPath(S("/assets"), S("pkg"));
  EXPECT_TRUE(cap.Has("-----------------SetAssetRootPath:/assets------------------"));
  EXPECT_EQ(Str(Archive::GetAssetRootPath()), "/assets");
  EXPECT_EQ(Str(Archive::GetAssetRootPathPre()), "pkg");
  EXPECT_EQ(Str(Archive::GetFullReadPath(S("data/a.png"))), "/assets/pkg/data/a.png");
  WriteFile(res.file("data/a.png"), "png");
  EXPECT_EQ(Str(Archive::GetFullReadPath(S("data/a.png"))), res.file("data/a.png"));
}

// IsFileExist looks in both places, IsWriteFileExit in the writable root alone. Folders are not
// files, and an empty name is refused although it would lead to the root folder itself.
TEST_F(ArchiveTest, ExistenceTestsTellFilesFromFolders) {
  SplitRoots();
  WriteFile(wr.file("saves/pro_1.dat"), "w");
  WriteFile(res.file("pack0/config.xml"), "r");

  EXPECT_TRUE(Archive::IsFileExist(S("saves/pro_1.dat")));
  EXPECT_TRUE(Archive::IsFileExist(S("pack0/config.xml")));  // found through the read path
  EXPECT_TRUE(Archive::IsWriteFileExit(S("saves/pro_1.dat")));
  EXPECT_FALSE(Archive::IsWriteFileExit(S("pack0/config.xml")));
  for (const char* name : {"", "missing.txt", "saves", "pack0"}) {
    EXPECT_FALSE(Archive::IsFileExist(S(name))) << name;
    EXPECT_FALSE(Archive::IsWriteFileExit(S(name))) << name;
  }

  engine::log::Capture cap;
  EXPECT_TRUE(Archive::IsDirExist(S("saves")));
  EXPECT_TRUE(Archive::IsDirExist(S("pack0")));
  EXPECT_TRUE(Archive::IsWriteDirExist(S("saves")));
  // Only a failed folder test writes to the log, so this has to be checked before the first
  // failure below.
  EXPECT_TRUE(cap.Lines().empty());
  EXPECT_FALSE(Archive::IsWriteDirExist(S("pack0")));
  EXPECT_TRUE(cap.Has("-----------------pack0 Archive::IsExisit false------------------\n"));
  EXPECT_FALSE(Archive::IsDirExist(S("saves/pro_1.dat")));
  EXPECT_TRUE(cap.Has("-----------------saves/pro_1.dat Archive::IsExisit false------------------\n"));
  // An empty name is no folder either, even though both roots exist.
  EXPECT_FALSE(Archive::IsDirExist(S("")));
}

// Delete takes files and empty folders but refuses a folder with something in it, a file found
// only in the resource root, and an empty name. It reports failure for names that are not there,
// such as "b.txt" once it has been deleted.
TEST_F(ArchiveTest, DeleteAndRenameWorkOnTheWritableRoot) {
  SplitRoots();
  WriteFile(wr.file("a.txt"), "a");
  WriteFile(wr.file("b.txt"), "old");
  WriteFile(wr.file("full/x"), "x");
  WriteFile(res.file("only-read.txt"), "r");
  ASSERT_TRUE(Archive::CreateDir(S("empty")));

  // Renaming onto an existing file replaces it, so b.txt now holds "a" and not "old".
  EXPECT_TRUE(Archive::Rename(S("a.txt"), S("b.txt")));
  EXPECT_EQ(testsupport::ReadFile(wr.file("b.txt")), "a");
  EXPECT_FALSE(FileExists(wr.file("a.txt")));
  // The source is gone after the first rename, so this one fails.
  EXPECT_FALSE(Archive::Rename(S("a.txt"), S("c.txt")));

  EXPECT_TRUE(Archive::Delete(S("b.txt")));
  EXPECT_FALSE(FileExists(wr.file("b.txt")));
  EXPECT_TRUE(Archive::Delete(S("empty")));
  EXPECT_FALSE(FileExists(wr.file("empty")));
  for (const char* name : {"", "b.txt", "nothing", "full", "only-read.txt"}) {
    EXPECT_FALSE(Archive::Delete(S(name))) << name;
  }
  EXPECT_TRUE(FileExists(wr.file("full/x")));
  EXPECT_TRUE(FileExists(res.file("only-read.txt")));
}

// Covers one level, several missing levels at once, a folder that already exists, which counts as
// success, and a path ending in a slash.
TEST_F(ArchiveTest, CreateDirMakesEveryMissingParentOnce) {
  SplitRoots();
  ASSERT_TRUE(Archive::CreateDir(S("a")));
  EXPECT_TRUE(Archive::CreateDir(S("a/b/c")));
  EXPECT_TRUE(Archive::IsWriteDirExist(S("a/b/c")));
  EXPECT_TRUE(Archive::CreateDir(S("a/b/c")));  // already there
  EXPECT_TRUE(Archive::CreateDir(S("d/e/")));
  EXPECT_TRUE(Archive::IsWriteDirExist(S("d/e")));
  // _RecurMkDir takes a full path, not one relative to a root, and refuses a name with no slash in
  // it.
  EXPECT_TRUE(Archive::_RecurMkDir(S((wr.path() + "/abs/x").c_str())));
  EXPECT_TRUE(Archive::IsWriteDirExist(S("abs/x")));
  EXPECT_FALSE(Archive::_RecurMkDir(S("noslash")));

  // A file in the way fails instead of pretending.
  WriteFile(wr.file("f"), "file");
  // "f" is a file, so no folder can be made below it.
  EXPECT_FALSE(Archive::CreateDir(S("f/g")));
}

TEST_F(ArchiveTest, CreateDirUnderARelativeRootResolvesThePathOnce) {
  // Given a null buffer, getcwd allocates the string itself, and it has to be freed below.
  char* old = getcwd(nullptr, 0);
  ASSERT_EQ(chdir(res.path().c_str()), 0);
  Archive::SetResourceRootPath(S("sub"));
  // Writing a file here also creates the "sub" folder that serves as the root.
  WriteFile(res.file("sub/keep"), "");
  // The current folder belongs to the whole process, so results are kept in variables and checked
  // only after it is restored; a failed check in between could leave later tests in the wrong
  // folder.
  bool made = Archive::CreateDir(S("x/y"));
  // Were the root put in front twice, the folders would end up in sub/sub/x/y.
  bool doubled = FileExists(res.file("sub/sub"));
  ASSERT_EQ(chdir(old), 0);
  free(old);
  EXPECT_TRUE(made);
  EXPECT_TRUE(FileExists(res.file("sub/x/y")));
  EXPECT_FALSE(doubled);
}

// Lists one level only: c.txt inside "sub" is left out. The symbolic link appears in neither list,
// although it points to a regular file.
TEST_F(ArchiveTest, ListsFilesAndFoldersOfTheObjectPath) {
  Archive::SetResourceRootPath(S(res.path().c_str()));
  WriteFile(res.file("data/a.png"), "a");
  WriteFile(res.file("data/b.txt"), "b");
  WriteFile(res.file("data/sub/c.txt"), "c");
  // The roots are still tied after the reset, so this folder is created under the resource root,
  // next to the files above.
  ASSERT_TRUE(Archive::CreateDir(S("data/empty")));
  ASSERT_EQ(symlink(res.file("data/a.png").c_str(), res.file("data/link.png").c_str()), 0);

  // The path is appended to the root as it stands, so it needs its own leading slash.
  Archive folder(S("/data"));  // no separator is added
  EXPECT_EQ(Str(folder.GetPath()), res.path() + "/data");
  EXPECT_TRUE(folder.IsDirExist());
  // The argument does not filter: neither file name matches "ignored", yet both are returned.
  EXPECT_EQ(Sorted(folder.ListFiles(S("ignored"))), (std::vector<std::string>{"a.png", "b.txt"}));
  EXPECT_EQ(Sorted(folder.ListDirs()), (std::vector<std::string>{"empty", "sub"}));

  Archive missing(S("/nothing"));
  // A folder that does not exist gives empty lists rather than an error, but deleting it fails.
  EXPECT_TRUE(missing.ListFiles(S("")).empty());
  EXPECT_TRUE(missing.ListDirs().empty());
  EXPECT_FALSE(missing.Delete());
  Archive empty(S("/data/empty"));
  EXPECT_TRUE(empty.Delete());
  EXPECT_FALSE(FileExists(res.file("data/empty")));
}

}  // namespace
