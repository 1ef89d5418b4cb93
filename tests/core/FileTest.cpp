/*
 * Exercises file reading and writing against real files in scratch folders. Readers load a file by
 * name from the package, from the writable folder, or from the writable folder with the package as
 * fallback, and then hand out lines or bytes from memory. Writers create their file under the
 * writable root, either directly or through a ".tmp" neighbour that takes the target's place when
 * the writer is closed or destroyed. Failed opens return null and leave a log line, which the
 * tests read through a capture that has to exist before the call.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "core/gmArchive.h"
#include "core/gmFile.h"
#include "engine/log/Log.h"
#include "engine/storage/FileUtils.h"
#include "support/StorageFixture.h"
#include "support/TestSupport.h"

namespace {

using gm::Archive;
using gm::FileReader;
using gm::FileWriter;
using S = gm::TStringBase<char>;
using testsupport::FileExists;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

// Package files under one scratch folder, writable files under another.
class FileTest : public testsupport::StorageFixture {
 protected:
  FileTest() : StorageFixture(false) {}

  // A reader over exactly these bytes.
  std::unique_ptr<FileReader> Over(const std::string& bytes) {
    // Every call rewrites the same bytes.bin, and the caller owns the reader that comes back,
    // which is null if the open failed.
    WriteFile(sd.file("bytes.bin"), bytes);
    return std::unique_ptr<FileReader>(FileReader::OpenFileOnSDOnly(S("bytes.bin")));
  }
};

// After a line, the whole run of CR and LF bytes is swallowed, so "a\r\n\r\nb" gives "a" and then
// "b". A line end at the very start has no line before it and does give an empty line: "\na" reads
// as "" and then "a". A loop that stops at the first empty line would therefore miss the "a",
// while IsEOF tells the two cases apart.
TEST_F(FileTest, ReadLineExSkipsBlankLinesAndEndsWithAnEmptyLine) {
  struct Case {
    const char* bytes;
    std::vector<std::string> lines;  // up to and including the first empty one
  };
  const Case cases[] = {
      {"a\r\n\r\nb", {"a", "b", ""}}, {"a\nb\r\n", {"a", "b", ""}}, {"\na", {"", "a"}},
      {"a\rb\n\n\n", {"a", "b", ""}}, {"last", {"last", ""}},       {"", {""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    auto r = Over(c.bytes);
    ASSERT_TRUE(r);
    for (const std::string& want : c.lines) EXPECT_EQ(std::string(r->ReadLineEx().c_str()), want);
    EXPECT_TRUE(r->IsEOF());
  }
  auto r = Over("x\n");
  r->ReadLineEx();
  EXPECT_TRUE(r->ReadLineEx().empty());
  EXPECT_TRUE(r->ReadLineEx().empty());  // and again past the end
}

// Lines read early must keep their text however many reads follow. The first line is held on its
// own, so later[9] is "line10" and not "line9".
TEST_F(FileTest, EarlierLinesSurviveTheRing) {
  std::string bytes;
  for (int i = 0; i < 25; ++i) bytes += "line" + std::to_string(i) + "\n";
  auto r = Over(bytes);
  S first = r->ReadLineEx();
  std::vector<S> later;
  for (int i = 1; i < 25; ++i) later.push_back(r->ReadLineEx());
  EXPECT_STREQ(first.c_str(), "line0");
  EXPECT_STREQ(later[9].c_str(), "line10");
  EXPECT_STREQ(later.back().c_str(), "line24");
}

// ReadLine returns pointers into the loaded data, and CR and LF each end a line. In "a\r\nb" the
// CR at offset 1 ends "a", the LF at offset 2 is an empty line by itself, and "b" starts at offset
// 3. Unlike ReadLineEx it signals the end with null.
TEST_F(FileTest, RawLinesAndByteReads) {
  auto r = Over("a\r\nb");
  const char* base = r->Data();
  EXPECT_EQ(r->ReadLine(), base);      // a
  EXPECT_EQ(r->ReadLine(), base + 2);  // the LF: an empty line
  EXPECT_EQ(r->ReadLine(), base + 3);  // b
  EXPECT_EQ(r->ReadLine(), nullptr);
  EXPECT_TRUE(r->IsEOF());

  r = Over("0123456789");
  EXPECT_EQ(r->Size(), 10);
  // A zero byte follows the data and is not counted in Size, which is why Data can be compared as
  // a C string elsewhere in these tests.
  EXPECT_EQ(r->Data()[10], '\0');
  char buf[16] = {};
  EXPECT_EQ(r->ReadData(buf, 4), 4);
  EXPECT_EQ(std::string(buf, 4), "0123");
  // This form copies nothing: it returns a pointer into the data and moves on. Bytes 0 to 3 are
  // already read, so it yields 4 to 6 and leaves three.
  const char* p = r->ReadData(3);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(std::string(p, 3), "456");
  // Fewer than asked are left: no pointer and no move.
  EXPECT_EQ(r->ReadData(4), nullptr);
  EXPECT_EQ(r->ReadData(buf, 8), 3);  // a short read gives what was there
  EXPECT_EQ(std::string(buf, 3), "789");
  EXPECT_TRUE(r->IsEOF());
  EXPECT_EQ(r->ReadData(buf, 8), 0);
  // Zero bytes can be had even at the end, so the result is a pointer and not null. A negative
  // size is refused by both forms.
  EXPECT_NE(r->ReadData(0), nullptr);
  EXPECT_EQ(r->ReadData(-1), nullptr);
  EXPECT_EQ(r->ReadData(buf, -1), 0);
}

TEST_F(FileTest, OpenReadFileGoesThroughThePackage) {
  WriteFile(package.file("iphone/pack0/config.xml"), "<cfg/>");
  // With this search path, "pack0/config.xml" is found at "iphone/pack0/config.xml", while
  // GetFileName keeps the name as it was asked for.
  engine::FileUtils::getInstance()->addSearchPath("iphone");
  engine::log::Capture cap;
  std::unique_ptr<FileReader> r(FileReader::OpenReadFile(S("pack0/config.xml")));
  ASSERT_TRUE(r);
  EXPECT_TRUE(cap.Has("try open file : pack0/config.xml"));
  EXPECT_STREQ(r->Data(), "<cfg/>");
  EXPECT_STREQ(r->GetFileName().c_str(), "pack0/config.xml");

  cap.Clear();
  EXPECT_EQ(FileReader::OpenReadFile(S("")), nullptr);
  EXPECT_TRUE(cap.Has("open file fail : filename empty"));
  EXPECT_EQ(FileReader::OpenReadFile(S("pack0/none.xml")), nullptr);
  EXPECT_TRUE(cap.Has("open file fail : pack0/none.xml"));
}

TEST_F(FileTest, WritableCopiesComeFirst) {
  WriteFile(package.file("pack0/setting.cfg"), "package");
  WriteFile(sd.file("pack0/setting.cfg"), "writable");
  WriteFile(package.file("pack0/only.cfg"), "package only");
  std::unique_ptr<FileReader> r(FileReader::OpenFileOnSDorPackage(S("pack0/setting.cfg")));
  ASSERT_TRUE(r);
  EXPECT_STREQ(r->Data(), "writable");
  // A file found in the writable folder reports its full path, unlike one opened through the
  // package.
  EXPECT_EQ(std::string(r->GetFileName().c_str()), sd.file("pack0/setting.cfg"));
  r.reset(FileReader::OpenFileOnSDorPackage(S("pack0/only.cfg")));
  ASSERT_TRUE(r);
  EXPECT_STREQ(r->Data(), "package only");

  engine::log::Capture cap;
  // This opener has no fallback: the file exists in the package and the open still fails.
  EXPECT_EQ(FileReader::OpenFileOnSDOnly(S("pack0/only.cfg")), nullptr);
  EXPECT_TRUE(cap.Has("open file fail OpenFileOnSDOnly : " + sd.file("pack0/only.cfg")));
  EXPECT_EQ(FileReader::OpenFileOnSDOnly(S("pack0")), nullptr);  // a folder
  EXPECT_EQ(FileReader::OpenFileOnSDOnly(S("")), nullptr);
  EXPECT_TRUE(cap.Has("open file fail : filename empty"));
}

TEST_F(FileTest, WriterCreatesFoldersAndCountsOnlyWrittenBytes) {
  std::unique_ptr<FileWriter> w(FileWriter::OpenWriteFile(S("pack0/new/dir/pro_1.dat"), false));
  ASSERT_TRUE(w);
  EXPECT_EQ(std::string(w->GetFileName().c_str()), sd.file("pack0/new/dir/pro_1.dat"));
  // The result counts blocks, not bytes: 1 when the block was written and 0 otherwise. Size adds
  // up the bytes, here 3 + 2 = 5.
  EXPECT_EQ(w->WriteData("abc", 3), 1);
  EXPECT_EQ(w->WriteData("de", 2), 1);
  EXPECT_EQ(w->WriteData("x", 0), 0);
  EXPECT_EQ(w->WriteData(nullptr, 4), 0);
  EXPECT_EQ(w->Size(), 5);
  EXPECT_TRUE(w->Close());
  EXPECT_EQ(w->WriteData("late", 4), 0);
  EXPECT_EQ(ReadFile(sd.file("pack0/new/dir/pro_1.dat")), "abcde");

  // A direct write truncates what was there.
  w.reset(FileWriter::OpenWriteFile(S("pack0/new/dir/pro_1.dat"), false));
  w->WriteData("z", 1);
  // Destroying the writer closes the file, so the content can be read back on the next line.
  w.reset();
  EXPECT_EQ(ReadFile(sd.file("pack0/new/dir/pro_1.dat")), "z");

  engine::log::Capture cap;
  // A plain file stands where the folder is needed, so "blocker/x.dat" cannot be created.
  WriteFile(sd.file("blocker"), "a file, not a folder");
  EXPECT_EQ(FileWriter::OpenWriteFile(S("blocker/x.dat"), true), nullptr);
  EXPECT_TRUE(cap.Has("open file write fail : " + sd.file("blocker/x.dat")));
}

TEST_F(FileTest, TemporaryWriteReplacesTheTargetOnlyWhenCommitted) {
  WriteFile(sd.file("pack0/setting.cfg"), "old");
  std::unique_ptr<FileWriter> w(FileWriter::OpenWriteFile(S("pack0/setting.cfg"), true));
  ASSERT_TRUE(w);
  // The target's name is reported even while the bytes still go to the temporary file.
  EXPECT_EQ(std::string(w->GetFileName().c_str()), sd.file("pack0/setting.cfg"));
  w->WriteData("new content", 11);
  EXPECT_EQ(ReadFile(sd.file("pack0/setting.cfg")), "old");
  EXPECT_TRUE(FileExists(sd.file("pack0/setting.cfg.tmp")));
  // No explicit Close is needed: destroying the writer commits the temporary file too.
  w.reset();
  EXPECT_EQ(ReadFile(sd.file("pack0/setting.cfg")), "new content");
  EXPECT_FALSE(FileExists(sd.file("pack0/setting.cfg.tmp")));

  // A first save, with no file to replace.
  w.reset(FileWriter::OpenWriteFile(S("fresh/a.cfg"), true));
  ASSERT_TRUE(w);
  w->WriteData("a", 1);
  EXPECT_TRUE(w->Close());
  EXPECT_EQ(ReadFile(sd.file("fresh/a.cfg")), "a");
}

TEST_F(FileTest, FailedWriteKeepsTheOldFile) {
  WriteFile(sd.file("save.dat"), "good save");
  // The temporary file leads to a device that is always full: buffered writes fail at the flush,
  // large ones at once.
  for (int bytes : {16, 1 << 20}) {
    SCOPED_TRACE(bytes);
    // symlink fails if the name is taken, so the second pass also relies on the first having
    // removed the temporary.
    ASSERT_EQ(symlink("/dev/full", sd.file("save.dat.tmp").c_str()), 0);
    std::unique_ptr<FileWriter> w(FileWriter::OpenWriteFile(S("save.dat"), true));
    ASSERT_TRUE(w);
    std::string data(static_cast<size_t>(bytes), 'n');
    int blocks = w->WriteData(data.data(), bytes);
    // 16 bytes stay in the buffer, so the write reports 1 and Size is 16, and the error appears
    // only at Close. 1 << 20 bytes reach the device at once, so the write reports 0 and Size stays
    // 0.
    EXPECT_EQ(w->Size(), blocks == 1 ? bytes : 0);
    EXPECT_FALSE(w->Close());
    struct stat st;
    // lstat looks at the link itself. stat would follow it to the device and could not tell a
    // leftover link from a missing one in the same way.
    ASSERT_EQ(lstat(sd.file("save.dat").c_str(), &st), 0);
    ASSERT_TRUE(S_ISREG(st.st_mode));  // not swapped for the link to the full device
    EXPECT_EQ(ReadFile(sd.file("save.dat")), "good save");
    EXPECT_NE(lstat(sd.file("save.dat.tmp").c_str(), &st), 0);  // the temporary is gone
  }
}

TEST_F(FileTest, WriterUnderARelativeRootResolvesThePathOnce) {
  char* old = getcwd(nullptr, 0);
  ASSERT_EQ(chdir(sd.path().c_str()), 0);
  Archive::SetResourceRootPath(S("sub"));
  WriteFile(sd.file("sub/keep"), "");
  FileWriter* w = FileWriter::OpenWriteFile(S("a/b.txt"), true);
  bool opened = w != nullptr;
  if (w) w->WriteData("rel", 3);
  // The writer must finish before the working folder changes back, because its root is relative to
  // that folder.
  delete w;
  ASSERT_EQ(chdir(old), 0);
  free(old);
  // Checked only now, so that a failed open cannot leave the process in the wrong folder for later
  // tests.
  EXPECT_TRUE(opened);
  EXPECT_EQ(ReadFile(sd.file("sub/a/b.txt")), "rel");
  // This path would appear if the root "sub" were put in front of the name twice.
  EXPECT_FALSE(FileExists(sd.file("sub/sub")));
}

}  // namespace
