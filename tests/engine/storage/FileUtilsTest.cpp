/*
 * Checks how file names are turned into paths and how files are read. A relative name is tried in
 * the search paths in their order and then in the package root; an absolute one bypasses both. The
 * object under test is a process-wide singleton, so the fixture resets it before and after each
 * test and roots it in a temporary folder that the tests fill with small files.
 */
#include <gtest/gtest.h>

#include "engine/storage/FileUtils.h"
#include "support/TestSupport.h"

namespace {

using engine::FileUtils;
using testsupport::TempDir;
using testsupport::WriteFile;

class FileUtilsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fu = FileUtils::getInstance();
    fu->reset();
    // The slash is added on purpose: the root is expected back without it.
    fu->setPackageRoot(dir.path() + "/");
  }
  void TearDown() override { fu->reset(); }

  TempDir dir;
  FileUtils* fu = nullptr;
};

TEST_F(FileUtilsTest, SearchPathsComeBeforeTheRootInOrder) {
  WriteFile(dir.file("iphone/a.png"), "iphone");
  WriteFile(dir.file("hd/a.png"), "hd");
  WriteFile(dir.file("a.png"), "root");
  WriteFile(dir.file("only-root.txt"), "r");
  // One path ends in a slash and the other does not; both must join to the same form of full path.
  fu->setSearchPaths({"hd/", "iphone"});

  EXPECT_EQ(fu->getPackageRoot(), dir.path());
  EXPECT_EQ(fu->fullPathForFilename("a.png"), dir.file("hd/a.png"));
  fu->setSearchPaths({"iphone"});
  EXPECT_EQ(fu->fullPathForFilename("a.png"), dir.file("iphone/a.png"));
  // The file is in none of the search paths, so the lookup falls through to the root.
  EXPECT_EQ(fu->fullPathForFilename("only-root.txt"), dir.file("only-root.txt"));
  fu->setSearchPaths({});
  EXPECT_EQ(fu->fullPathForFilename("a.png"), dir.file("a.png"));
}

TEST_F(FileUtilsTest, MissingEmptyAndFolderNamesFindNothing) {
  WriteFile(dir.file("data/x.txt"), "x");
  // Joined to the root, the empty name and both spellings of data would lead to existing folders,
  // so a mere test for existence would wrongly find them.
  for (const char* name : {"", "nope.txt", "data", "data/"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(fu->fullPathForFilename(name), "");
    EXPECT_FALSE(fu->isFileExist(name));
    // The old text shows that a failed read empties the output instead of leaving earlier content
    // for the caller to mistake for data.
    std::string out = "stale";
    EXPECT_FALSE(fu->getFileData(name, &out));
    EXPECT_EQ(out, "");
  }
  EXPECT_TRUE(fu->isFileExist("data/x.txt"));
}

TEST_F(FileUtilsTest, AbsoluteNamesAreTakenAsTheyAre) {
  TempDir other;
  WriteFile(other.file("abs.bin"), "abs");
  EXPECT_EQ(fu->fullPathForFilename(other.file("abs.bin")), other.file("abs.bin"));
  // An absolute name comes back unchanged even when nothing is there, unlike a relative one, which
  // gives an empty string. A non-empty path is therefore no proof that the file exists;
  // isFileExist is.
  EXPECT_EQ(fu->fullPathForFilename("/no/such/file"), "/no/such/file");
  EXPECT_TRUE(fu->isFileExist(other.file("abs.bin")));
  EXPECT_FALSE(fu->isFileExist("/no/such/file"));
  // A folder is not a file, even by absolute name.
  EXPECT_FALSE(fu->isFileExist(other.path()));
  std::string out;
  EXPECT_FALSE(fu->getFileData(other.path(), &out));

  // An absolute search path is not put under the root.
  WriteFile(other.file("s.txt"), "from other");
  fu->setSearchPaths({other.path()});
  EXPECT_EQ(fu->fullPathForFilename("s.txt"), other.file("s.txt"));
}

TEST_F(FileUtilsTest, ReadsWholeBinaryFiles) {
  // The length is given because the text contains a zero byte, where a plain C string would stop.
  // The CR LF pair would reveal any text-mode conversion.
  std::string bytes("a\0b\r\n", 5);
  bytes += std::string(40000, 'z');  // more than one read chunk
  WriteFile(dir.file("iphone/blob.bin"), bytes);
  WriteFile(dir.file("empty.txt"), "");
  fu->addSearchPath("iphone");

  std::string out;
  ASSERT_TRUE(fu->getFileData("blob.bin", &out));
  EXPECT_EQ(out, bytes);
  std::vector<unsigned char> v = fu->getFileData("blob.bin");
  EXPECT_EQ(std::string(v.begin(), v.end()), bytes);

  out = "stale";
  // An empty file is a success with no bytes; only the return value tells it from a missing one.
  EXPECT_TRUE(fu->getFileData("empty.txt", &out));
  EXPECT_EQ(out, "");
  EXPECT_FALSE(fu->getFileData("blob.bin", nullptr));
}

TEST_F(FileUtilsTest, WritablePathKeepsNoTrailingSlashAndResets) {
  fu->setWritablePath("/tmp/save/");
  EXPECT_EQ(fu->getWritablePath(), "/tmp/save");
  fu->setWritablePath("/");
  // The root folder keeps its slash, as stripping it would leave an empty path.
  EXPECT_EQ(fu->getWritablePath(), "/");
  fu->reset();
  EXPECT_EQ(fu->getWritablePath(), ".");
  EXPECT_EQ(fu->getPackageRoot(), ".");
  EXPECT_TRUE(fu->getSearchPaths().empty());
}

}  // namespace
