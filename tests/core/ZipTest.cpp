/*
 * Checks zip writing and reading against each other and against the raw bytes of the archive.
 * WritePack builds one archive with three entries, and tests read it back, hand it to the unzip
 * tool, copy it into the package or damage it. The byte helpers locate an entry through its
 * central record, which points to its local header, so a test can patch a chosen field. A
 * ZipWriter must be destroyed before its archive is read, since that is what finishes the file.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/gmArchive.h"
#include "core/gmZip.h"
#include "engine/log/Log.h"
#include "support/StorageFixture.h"
#include "support/TestSupport.h"

namespace {

using gm::ZipReader;
using gm::ZipWriter;
using S = gm::TStringBase<char>;
using testsupport::ReadFile;
using testsupport::WriteFile;

std::string Str(const S& s) {
  return s.c_str();
}

const int kStored = 0;
const int kDeflated = 8;

// Bytes that deflate well, with NULs and line ends among them.
std::string Compressible() {
  std::string bytes;
  // The NUL needs a string of its own, because a literal would end at it. The 4096 rows add up to
  // 36434 bytes.
  for (int i = 0; i < 4096; ++i) bytes += "row " + std::to_string(i % 97) + std::string(1, '\0') + "\r\n";
  return bytes;
}

// The fields of one entry in the raw archive bytes: its central record and its local header.
struct Entry {
  size_t central;
  size_t local;
};

uint32_t Get32(const std::string& b, size_t at) {
  // The casts to uint8_t keep a byte such as 0x80 from being sign-extended where char is signed.
  // The top byte is widened before its shift, which could otherwise overflow an int.
  return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8 |
         static_cast<uint8_t>(b[at + 2]) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}
uint16_t Get16(const std::string& b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}
void Put32(std::string& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
}
void Put16(std::string& b, size_t at, uint16_t v) {
  for (int i = 0; i < 2; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
}

Entry Find(const std::string& b, const std::string& name) {
  // The signature may also turn up in packed data, so a hit counts only if the name matches too.
  // The record has 46 fixed bytes before the name, with the name's length at 28 and the local
  // header's offset at 42.
  for (size_t at = b.find("PK\1\2"); at != std::string::npos; at = b.find("PK\1\2", at + 4)) {
    if (b.compare(at + 46, Get16(b, at + 28), name) == 0) return Entry{at, Get32(b, at + 42)};
  }
  ADD_FAILURE() << "no entry " << name;
  return Entry{0, 0};
}

int Method(const std::string& b, const std::string& name) {
  return Get16(b, Find(b, name).central + 10);
}

size_t DataStart(const std::string& b, const Entry& e) {
  // The name and extra field lengths are taken from the local header, as the extra field there may
  // differ in length from the central one.
  return e.local + 30 + Get16(b, e.local + 26) + Get16(b, e.local + 28);
}

// Both headers, so that minizip's own comparison of the two does not hide the case.
void PatchBoth32(std::string& b, const Entry& e, size_t centralOffset, size_t localOffset, uint32_t v) {
  Put32(b, e.central + centralOffset, v);
  Put32(b, e.local + localOffset, v);
}

class ZipTest : public testsupport::StorageFixture {
 protected:
  ZipTest() : StorageFixture(true) {}

  // pack.zip under the writable root: a stored text, a deflated block and an empty entry, the
  // last added to the finished archive.
  std::string WritePack() {
    std::unique_ptr<ZipWriter> w(ZipWriter::OpenWriteFile(S("out/pack.zip"), 0));
    EXPECT_TRUE(w);
    // ASSERT_TRUE contains a plain return, which won't compile in a function that returns a
    // string, so the null case leaves by hand.
    if (!w) return "";
    EXPECT_TRUE(w->CreateFileInZip(S("notes.txt"), 0));
    EXPECT_EQ(w->WriteData(kNotes.data(), static_cast<int>(kNotes.size())), 0);
    // No call closes an entry: opening the next one ends the one before.
    EXPECT_TRUE(w->CreateFileInZip(S("data/blob.bin"), 9));
    const std::string blob = Compressible();
    // In pieces, as a caller streaming a file would.
    for (size_t at = 0; at < blob.size(); at += 1000) {
      int n = static_cast<int>(std::min<size_t>(1000, blob.size() - at));
      EXPECT_EQ(w->WriteData(blob.data() + at, n), 0);
    }
    EXPECT_EQ(w->Size(), 0);
    // Destroying the writer puts the central directory on disk, which mode 2 needs to add to the
    // archive.
    w.reset();

    w.reset(ZipWriter::OpenWriteFile(S("out/pack.zip"), 2));
    EXPECT_TRUE(w);
    if (!w) return "";
    EXPECT_TRUE(w->CreateFileInZip(S("empty"), 6));
    w.reset();
    return sd.file("out/pack.zip");
  }

  std::unique_ptr<ZipReader> Read(const char* archive, const char* entry) {
    return std::unique_ptr<ZipReader>(ZipReader::OpenReadFile(S(archive), S(entry)));
  }

  const std::string kNotes = "first line\nsecond line\r\nlast";
};

TEST_F(ZipTest, StoredAndDeflatedEntriesComeBack) {
  std::string path = WritePack();
  std::string bytes = ReadFile(path);
  EXPECT_EQ(Method(bytes, "notes.txt"), kStored);
  EXPECT_EQ(Method(bytes, "data/blob.bin"), kDeflated);
  EXPECT_LT(bytes.size(), Compressible().size() / 4);

  struct Case {
    const char* entry;
    std::string want;
  };
  const Case cases[] = {{"notes.txt", kNotes}, {"data/blob.bin", Compressible()}, {"empty", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    auto r = Read("out/pack.zip", c.entry);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Size(), static_cast<int>(c.want.size()));
    // Built with the length, since the blob holds NULs at which a C string would stop.
    EXPECT_EQ(std::string(r->Data(), r->Size()), c.want);
    // A NUL follows the data, so a text entry can be used as a C string, as later tests do.
    EXPECT_EQ(r->Data()[r->Size()], '\0');
  }
}

// Another reader of the format: its test of every entry's CRC passes, and it unpacks the same bytes.
TEST_F(ZipTest, DebianUnzipAcceptsTheArchive) {
  ASSERT_EQ(access("/usr/bin/unzip", X_OK), 0) << "unzip is missing (scripts/install-deps installs it)";
  std::string path = WritePack();
  std::string command = "/usr/bin/unzip -tqq '" + path + "' >/dev/null 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0);

  const std::string entries[][2] = {{"notes.txt", kNotes}, {"data/blob.bin", Compressible()}, {"empty", ""}};
  for (const auto& entry : entries) {
    SCOPED_TRACE(entry[0]);
    const std::string out = sd.file("unzipped");
    // -p sends only the entry's bytes to standard output, with no names mixed in.
    command = "/usr/bin/unzip -p '" + path + "' '" + entry[0] + "' > '" + out + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(ReadFile(out), entry[1]);
  }
}

TEST_F(ZipTest, ArchiveAfterExistingDataStillReads) {
  WriteFile(sd.file("sfx.bin"), "a stub before the archive");
  {
    // Mode 1 writes a new archive behind the bytes already in the file. The block ends the writer
    // before the read.
    std::unique_ptr<ZipWriter> w(ZipWriter::OpenWriteFile(S("sfx.bin"), 1));
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->CreateFileInZip(S("x"), 1));
    EXPECT_EQ(w->WriteData("payload", 7), 0);
  }
  EXPECT_EQ(ReadFile(sd.file("sfx.bin")).rfind("a stub before the archive", 0), 0u);
  auto r = Read("sfx.bin", "x");
  ASSERT_TRUE(r);
  EXPECT_STREQ(r->Data(), "payload");
}

TEST_F(ZipTest, ReaderReadsAsTheFileReaderDoes) {
  WritePack();
  auto r = Read("out/pack.zip", "notes.txt");
  ASSERT_TRUE(r);
  const char* base = r->Data();
  // EXPECT_EQ on char pointers compares addresses, so these checks follow the read position: 11
  // after the first LF, 17 after the six bytes, 23 after the CR and 24 after the LF.
  EXPECT_EQ(r->ReadLine(), base);
  const char* p = r->ReadData(6);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(std::string(p, 6), "second");
  EXPECT_EQ(r->ReadLine(), base + 17);  // rest of the second line
  EXPECT_EQ(r->ReadLine(), base + 23);  // the LF after the CR: an empty line
  char buf[8] = {};
  EXPECT_EQ(r->ReadData(buf, 8), 4);
  EXPECT_EQ(std::string(buf, 4), "last");
  EXPECT_TRUE(r->IsEOF());
  // Null marks the end, which keeps it apart from an empty line, where the answer is a pointer.
  EXPECT_EQ(r->ReadLine(), nullptr);
  EXPECT_EQ(r->ReadData(1), nullptr);
}

TEST_F(ZipTest, WritableCopyComesFirstThenThePackage) {
  std::string bytes = ReadFile(WritePack());
  WriteFile(package.file("res/pack.zip"), bytes);
  EXPECT_TRUE(Read("res/pack.zip", "notes.txt"));

  // A writable copy without the entry hides the package's.
  {
    std::unique_ptr<ZipWriter> w(ZipWriter::OpenWriteFile(S("res/pack.zip"), 0));
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->CreateFileInZip(S("other"), 0));
  }
  // The archive is chosen first and the entry looked up in it alone, with no second try in the
  // package.
  EXPECT_FALSE(Read("res/pack.zip", "notes.txt"));
}

TEST_F(ZipTest, MissingArchiveOrEntryAnswersNull) {
  WritePack();
  engine::log::Capture cap;
  EXPECT_FALSE(Read("out/pack.zip", "missing"));
  EXPECT_FALSE(Read("out/pack.zip", "NOTES.TXT"));  // names match exactly
  // A missing entry logs nothing, unlike an archive that can't be opened.
  EXPECT_TRUE(cap.Lines().empty());

  // The path tried last is named: the read path, here the asset fallback.
  EXPECT_FALSE(Read("none.zip", "notes.txt"));
  EXPECT_TRUE(
      cap.Has("Can not open zip: " + Str(gm::Archive::GetFullReadPath(S("none.zip"))) + " file: notes.txt"));
  ASSERT_EQ(cap.Lines().size(), 1u);
  EXPECT_EQ(cap.Lines()[0].tag, "libtolvane");

  WriteFile(sd.file("text.zip"), "not an archive at all");
  cap.Clear();
  EXPECT_FALSE(Read("text.zip", "notes.txt"));
  EXPECT_TRUE(
      cap.Has("Can not open zip: " + Str(gm::Archive::GetFullReadPath(S("text.zip"))) + " file: notes.txt"));
}

TEST_F(ZipTest, CorruptEntriesReportFailure) {
  const std::string good = ReadFile(WritePack());
  struct Case {
    const char* what;
    const char* entry;
    void (*spoil)(std::string& b, const Entry& e);
  };
  // In the 32-bit patches, offsets 16 and 14 hold the CRC and 24 and 22 the unpacked size, central
  // then local. The size 0xfffffff0 would be -16 as an int. The last case changes the central CRC
  // alone, so that the two headers no longer agree.
  const Case cases[] = {
      {"stored byte changed", "notes.txt",
       [](std::string& b, const Entry& e) { b[DataStart(b, e) + 3] ^= 0x20; }},
      {"deflated byte changed", "data/blob.bin",
       [](std::string& b, const Entry& e) { b[DataStart(b, e) + 40] ^= 0x55; }},
      {"crc changed", "notes.txt",
       [](std::string& b, const Entry& e) { PatchBoth32(b, e, 16, 14, 0x12345678); }},
      {"size declared short", "notes.txt",
       [](std::string& b, const Entry& e) { PatchBoth32(b, e, 24, 22, 5); }},
      {"size declared long", "data/blob.bin",
       [](std::string& b, const Entry& e) { PatchBoth32(b, e, 24, 22, Get32(b, e.central + 24) + 10); }},
      {"size beyond any entry", "notes.txt",
       [](std::string& b, const Entry& e) { PatchBoth32(b, e, 24, 22, 0xfffffff0u); }},
      {"unknown method", "notes.txt",
       [](std::string& b, const Entry& e) {
         Put16(b, e.central + 10, 99);
         Put16(b, e.local + 8, 99);
       }},
      {"headers disagree", "notes.txt", [](std::string& b, const Entry& e) { Put32(b, e.central + 16, 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = good;
    c.spoil(bytes, Find(bytes, c.entry));
    WriteFile(sd.file("bad.zip"), bytes);
    EXPECT_FALSE(Read("bad.zip", c.entry));
    // The other entries of the archive are still fine.
    EXPECT_TRUE(Read("bad.zip", "empty"));
  }
}

TEST_F(ZipTest, WriterRefusals) {
  // Adding to an archive that is not there.
  EXPECT_EQ(ZipWriter::OpenWriteFile(S("absent.zip"), 2), nullptr);
  // Not one of minizip's modes: the existing file must stay as it is.
  WriteFile(sd.file("keep.zip"), "precious");
  EXPECT_EQ(ZipWriter::OpenWriteFile(S("keep.zip"), 3), nullptr);
  EXPECT_EQ(ZipWriter::OpenWriteFile(S("keep.zip"), -1), nullptr);
  // Opening to create would have truncated the file, so intact contents show that the mode was
  // checked first.
  EXPECT_EQ(ReadFile(sd.file("keep.zip")), "precious");
  // A file stands where the folder should be.
  WriteFile(sd.file("blocker"), "x");
  EXPECT_EQ(ZipWriter::OpenWriteFile(S("blocker/a.zip"), 0), nullptr);

  std::unique_ptr<ZipWriter> w(ZipWriter::OpenWriteFile(S("w.zip"), 0));
  ASSERT_TRUE(w);
  // No entry is open yet: a failure, never the 0 of success.
  EXPECT_NE(w->WriteData("abc", 3), 0);
  // Compression levels end at 9, and -1 is zlib's default, so 42 and -2 fall outside on either
  // side.
  EXPECT_FALSE(w->CreateFileInZip(S("bad level"), 42));
  EXPECT_FALSE(w->CreateFileInZip(S("bad level"), -2));
  ASSERT_TRUE(w->CreateFileInZip(S("ok"), 0));
  EXPECT_NE(w->WriteData("abc", -1), 0);
  EXPECT_NE(w->WriteData(nullptr, 3), 0);
  EXPECT_EQ(w->WriteData("abc", 3), 0);
  // Zero bytes count as a success, unlike a negative size or a null buffer with a length.
  EXPECT_EQ(w->WriteData("", 0), 0);
  w.reset();
  // A refused entry leaves nothing behind in the archive.
  EXPECT_EQ(ReadFile(sd.file("w.zip")).find("bad level"), std::string::npos);
  auto r = Read("w.zip", "ok");
  ASSERT_TRUE(r);
  EXPECT_STREQ(r->Data(), "abc");
}

}  // namespace
