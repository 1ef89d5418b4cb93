#pragma once
// Zip counterparts of the file reader and writer. A reader unpacks one entry of an archive into
// memory at once; a writer creates or extends an archive and writes entries into it.

#include "core/gmFile.h"
#include "core/gmString.h"

namespace gm {

class ZipReader : public MemoryReader {
 public:
  // The entry of that exact (case-sensitive) name in the archive at the writable path, else at the
  // read path. Null when the archive, the entry or its bytes cannot be had, or when the bytes do not
  // match the entry's size and CRC. The caller deletes the reader.
  static ZipReader* OpenReadFile(const TStringBase<char>& archivePath, const TStringBase<char>& entryName);

  // Larger entries are refused: the size comes from the archive, which may lie.
  static const int kMaxEntrySize = 64 * 1024 * 1024;

 private:
  // Takes over data, a block of size + 1 bytes ending in a NUL.
  ZipReader(char* data, int size);
};

class ZipWriter : public DataWriter {
 public:
  // mode is minizip's: 0 creates the archive, 1 creates it after the file's existing data, 2 adds
  // entries to an existing archive. Missing folders are made. Null when it cannot be opened.
  static ZipWriter* OpenWriteFile(const TStringBase<char>& archivePath, int mode);

  // Closes the archive, which completes it.
  ~ZipWriter() override;

  // Written bytes are not counted: always 0.
  int Size() const override { return m_size; }
  // Unlike the file writer this answers minizip's result: 0 when the bytes went into the current
  // entry, a negative code otherwise (also with no entry open).
  int WriteData(const void* data, int n) override;
  // Starts an entry; level 0 stores it, any other level deflates at that level. True on success.
  virtual bool CreateFileInZip(const TStringBase<char>& name, int level);

 private:
  explicit ZipWriter(void* archive);
  ZipWriter(const ZipWriter&) = delete;
  ZipWriter& operator=(const ZipWriter&) = delete;

  void* m_pArchive;
  TStringBase<char> m_name;
  int m_size;
};

}  // namespace gm
