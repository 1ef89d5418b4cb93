#include "core/gmFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/gmArchive.h"
#include "engine/log/Log.h"
#include "engine/storage/FileUtils.h"

namespace gm {

typedef TStringBase<char> String;

String FileReader::defaultPath;

namespace {

const char* const kTemporarySuffix = ".tmp";

// A block of size + 1 bytes holding bytes and a NUL; null when memory runs out.
char* TerminatedCopy(const char* bytes, int size) {
  char* block = static_cast<char*>(std::malloc(static_cast<size_t>(size) + 1));
  if (!block) return nullptr;
  if (size > 0) std::memcpy(block, bytes, static_cast<size_t>(size));
  block[size] = '\0';
  return block;
}

bool IsLineEnd(char c) {
  return c == '\r' || c == '\n';
}

}  // namespace

FileReader::FileReader(const String& name, char* data, int size)
    : MemoryReader(data, size), m_fileName(name), m_lineIndex(0) {}

MemoryReader::~MemoryReader() {
  std::free(m_pData);
}

FileReader* FileReader::OpenReadFile(const String& name) {
  LOGI("try open file : %s", name.c_str());
  if (name.empty()) {
    LOGI("open file fail : filename empty");
    return nullptr;
  }
  std::string bytes;
  if (!engine::FileUtils::getInstance()->getFileData(name.c_str(), &bytes) || bytes.size() > INT_MAX - 1) {
    LOGI("open file fail : %s", name.c_str());
    return nullptr;
  }
  int size = static_cast<int>(bytes.size());
  char* block = TerminatedCopy(bytes.data(), size);
  if (!block) {
    LOGI("open file fail : %s", name.c_str());
    return nullptr;
  }
  return new FileReader(name, block, size);
}

FileReader* FileReader::OpenFileOnSDOnly(const String& name) {
  if (name.empty()) {
    LOGI("open file fail : filename empty");
    return nullptr;
  }
  String full = Archive::GetFullWritePath(name);
  FILE* f = std::fopen(full.c_str(), "rb");
  struct stat st;
  // A folder opens too, but has no content to give.
  if (f && (fstat(fileno(f), &st) != 0 || S_ISDIR(st.st_mode) || st.st_size > INT_MAX - 1)) {
    std::fclose(f);
    f = nullptr;
  }
  char* block = nullptr;
  if (f) block = static_cast<char*>(std::malloc(static_cast<size_t>(st.st_size) + 1));
  if (!block) {
    if (f) std::fclose(f);
    LOGI("open file fail OpenFileOnSDOnly : %s", full.c_str());
    return nullptr;
  }
  // The file may have shrunk since the stat: keep what was really read.
  int size = static_cast<int>(std::fread(block, 1, static_cast<size_t>(st.st_size), f));
  std::fclose(f);
  block[size] = '\0';
  return new FileReader(full, block, size);
}

FileReader* FileReader::OpenFileOnSDorPackage(const String& name) {
  FileReader* reader = OpenFileOnSDOnly(name);
  return reader ? reader : OpenReadFile(name);
}

int MemoryReader::ReadData(void* out, int n) {
  int left = m_size - m_pos;
  if (!out || n <= 0 || left <= 0) return 0;
  if (n > left) n = left;
  std::memcpy(out, m_pData + m_pos, static_cast<size_t>(n));
  m_pos += n;
  return n;
}

const char* MemoryReader::ReadData(int n) {
  if (n < 0 || n > m_size - m_pos) return nullptr;
  const char* p = m_pData + m_pos;
  m_pos += n;
  return p;
}

const char* MemoryReader::ReadLine() {
  if (m_pos >= m_size) return nullptr;
  const char* line = m_pData + m_pos;
  while (m_pos < m_size && !IsLineEnd(m_pData[m_pos])) ++m_pos;
  if (m_pos < m_size) ++m_pos;  // exactly one line-end character
  return line;
}

String FileReader::ReadLineEx() {
  m_lineIndex = (m_lineIndex + 1) % kLineRing;
  String& slot = m_lines[m_lineIndex];
  // Reset rather than overwrite: an earlier caller may still share the old text.
  slot = String();
  if (m_pos >= m_size) return slot;
  int start = m_pos;
  while (m_pos < m_size && !IsLineEnd(m_pData[m_pos])) ++m_pos;
  int length = m_pos - start;
  // Runs of line ends are one break, so blank lines never come back.
  while (m_pos < m_size && IsLineEnd(m_pData[m_pos])) ++m_pos;
  slot = String(m_pData + start, length);
  return slot;
}

FileWriter::FileWriter(const String& name, FILE* file, bool temporary)
    : m_pFile(file), m_fileName(name), m_size(0), m_bTemporary(temporary), m_bFailed(false) {}

FileWriter::~FileWriter() {
  Close();
}

FileWriter* FileWriter::OpenWriteFile(const String& name, bool temporary) {
  String full = Archive::GetFullWritePath(name);
  String opened = temporary ? full + kTemporarySuffix : full;
  FILE* f = std::fopen(opened.c_str(), "wb");
  if (!f) {
    int slash = full.rfind('/');
    // The path is resolved already; resolving it again would land elsewhere under a relative root.
    if (slash > 0 && Archive::_RecurMkDir(String(full.c_str(), slash))) f = std::fopen(opened.c_str(), "wb");
  }
  if (!f) {
    LOGI("open file write fail : %s", full.c_str());
    return nullptr;
  }
  return new FileWriter(full, f, temporary);
}

int FileWriter::WriteData(const void* data, int n) {
  if (!m_pFile || !data || n <= 0) return 0;
  if (std::fwrite(data, static_cast<size_t>(n), 1, m_pFile) != 1) {
    m_bFailed = true;
    return 0;
  }
  m_size += n;
  return 1;
}

bool FileWriter::Close() {
  if (!m_pFile) return !m_bFailed;
  bool ok = !m_bFailed && std::fflush(m_pFile) == 0 && !std::ferror(m_pFile);
  // The new bytes must be on disk before they replace the old file.
  if (ok && m_bTemporary) ok = fsync(fileno(m_pFile)) == 0;
  if (std::fclose(m_pFile) != 0) ok = false;
  m_pFile = nullptr;
  if (m_bTemporary) {
    String temp = m_fileName + kTemporarySuffix;
    // rename replaces the target in one step, so there is never a moment without a good file.
    if (ok) ok = std::rename(temp.c_str(), m_fileName.c_str()) == 0;
    if (!ok) unlink(temp.c_str());
  }
  m_bFailed = !ok;
  return ok;
}

}  // namespace gm
