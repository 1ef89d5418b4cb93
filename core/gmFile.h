#pragma once
// Whole-file readers and writers. A reader loads the file at once and hands out bytes, raw lines or
// text lines; a writer can go through name.tmp so that an interrupted save never damages the file.

#include <cstdio>

#include "core/gmString.h"

namespace gm {

// Base of the file and zip readers.
class DataReader {
 public:
  virtual ~DataReader() {}
  virtual int Size() const = 0;
  // Copies up to n bytes to out and advances; returns the count copied.
  virtual int ReadData(void* out, int n) = 0;
  // The next n bytes, advancing past them; null when fewer than n remain.
  virtual const char* ReadData(int n) = 0;
  // The rest of the data from the current line on (not terminated at the line end); null at the end.
  virtual const char* ReadLine() = 0;
  // The whole content, NUL-terminated and writable (XML is parsed in place).
  virtual char* Data() = 0;
  virtual bool IsEOF() const = 0;
};

// Base of the file and zip writers.
class DataWriter {
 public:
  virtual ~DataWriter() {}
  virtual int Size() const = 0;
  // Writes n bytes as one block; returns 1 when it was written, else 0.
  virtual int WriteData(const void* data, int n) = 0;
};

// A reader over a whole block in memory, shared by the file and zip readers. It owns the block (size + 1
// bytes ending in a NUL, from malloc) and frees it.
class MemoryReader : public DataReader {
 public:
  ~MemoryReader() override;

  int Size() const override { return m_size; }
  int ReadData(void* out, int n) override;
  const char* ReadData(int n) override;
  const char* ReadLine() override;
  char* Data() override { return m_pData; }
  bool IsEOF() const override { return m_pos >= m_size; }

 protected:
  MemoryReader(char* data, int size) : m_pos(0), m_size(size), m_pData(data) {}
  MemoryReader(const MemoryReader&) = delete;
  MemoryReader& operator=(const MemoryReader&) = delete;

  int m_pos;
  int m_size;
  char* m_pData;
};

class FileReader : public MemoryReader {
 public:
  // A package file through the engine's file utilities (search paths, package root, absolute paths).
  static FileReader* OpenReadFile(const TStringBase<char>& name);
  // Only the copy under the writable root.
  static FileReader* OpenFileOnSDOnly(const TStringBase<char>& name);
  // The writable copy when there is one, else the package file.
  static FileReader* OpenFileOnSDorPackage(const TStringBase<char>& name);

  // The full writable path for writable files, the name as given for package files.
  virtual const TStringBase<char>& GetFileName() const { return m_fileName; }
  // The next non-blank line without its line end; an empty line at the end of the data. The last
  // ten lines stay valid in a ring.
  virtual TStringBase<char> ReadLineEx();

  static TStringBase<char> defaultPath;

 private:
  static const int kLineRing = 10;

  // Takes over data, a block of size + 1 bytes ending in a NUL.
  FileReader(const TStringBase<char>& name, char* data, int size);
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;

  TStringBase<char> m_fileName;
  TStringBase<char> m_lines[kLineRing];
  int m_lineIndex;
};

class FileWriter : public DataWriter {
 public:
  // Opens name under the writable root for writing, creating missing folders. With temporary the
  // bytes go to name.tmp and replace the file only when the writer is closed or deleted.
  static FileWriter* OpenWriteFile(const TStringBase<char>& name, bool temporary);

  // Closes (and commits) when still open.
  ~FileWriter() override;

  int Size() const override { return m_size; }
  int WriteData(const void* data, int n) override;
  // The full path of the target file, never the temporary one.
  virtual const TStringBase<char>& GetFileName() const { return m_fileName; }

  // Flushes and closes. With the temporary flag the target is replaced only when every write, the
  // flush and the close worked; otherwise the .tmp goes and the old file stays. True on success.
  bool Close();

 private:
  FileWriter(const TStringBase<char>& name, FILE* file, bool temporary);
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  FILE* m_pFile;
  TStringBase<char> m_fileName;
  int m_size;
  bool m_bTemporary;
  bool m_bFailed;
};

}  // namespace gm
