#include "core/gmZip.h"

#include <unzip.h>
#include <zip.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>

#include "core/gmArchive.h"
#include "engine/log/Log.h"

namespace gm {

typedef TStringBase<char> String;

namespace {

const int kCaseSensitive = 1;

// The current entry's bytes in a block of size + 1 ending in a NUL; null unless exactly the
// declared count came out and matches the declared CRC. The entry is closed on every path.
char* ReadCurrentEntry(unzFile archive, const unz_file_info64& info) {
  if (info.uncompressed_size > static_cast<ZPOS64_T>(ZipReader::kMaxEntrySize)) return nullptr;
  if (unzOpenCurrentFile(archive) != UNZ_OK) return nullptr;
  int size = static_cast<int>(info.uncompressed_size);
  char* block = static_cast<char*>(std::malloc(static_cast<size_t>(size) + 1));
  bool ok = block != nullptr;
  if (ok && size > 0) ok = unzReadCurrentFile(archive, block, static_cast<unsigned>(size)) == size;
  if (ok) ok = crc32(0L, reinterpret_cast<const Bytef*>(block), static_cast<uInt>(size)) == info.crc;
  // Also reports a CRC mismatch of its own.
  if (unzCloseCurrentFile(archive) != UNZ_OK) ok = false;
  if (!ok) {
    std::free(block);
    return nullptr;
  }
  block[size] = '\0';
  return block;
}

}  // namespace

ZipReader::ZipReader(char* data, int size) : MemoryReader(data, size) {}

ZipReader* ZipReader::OpenReadFile(const String& archivePath, const String& entryName) {
  String path = Archive::GetFullWritePath(archivePath);
  unzFile archive = unzOpen64(path.c_str());
  if (!archive) {
    path = Archive::GetFullReadPath(archivePath);
    archive = unzOpen64(path.c_str());
  }
  if (!archive) {
    LOGI("Can not open zip: %s file: %s", path.c_str(), entryName.c_str());
    return nullptr;
  }
  char* data = nullptr;
  int size = 0;
  if (unzLocateFile(archive, entryName.c_str(), kCaseSensitive) == UNZ_OK) {
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
      LOGI("Can not unzGetCurrentFileInfo: %s file: %s", path.c_str(), entryName.c_str());
    } else {
      data = ReadCurrentEntry(archive, info);
      size = static_cast<int>(info.uncompressed_size);
    }
  }
  unzClose(archive);
  return data ? new ZipReader(data, size) : nullptr;
}

ZipWriter::ZipWriter(void* archive) : m_pArchive(archive), m_size(0) {}

ZipWriter::~ZipWriter() {
  if (m_pArchive) zipClose(m_pArchive, nullptr);
}

ZipWriter* ZipWriter::OpenWriteFile(const String& archivePath, int mode) {
  // Any other value would open an existing file and write over its start.
  if (mode < APPEND_STATUS_CREATE || mode > APPEND_STATUS_ADDINZIP) return nullptr;
  String path = Archive::GetFullWritePath(archivePath);
  zipFile archive = zipOpen64(path.c_str(), mode);
  if (!archive) {
    int slash = archivePath.rfind('/');
    Archive::CreateDir(slash > 0 ? String(archivePath.c_str(), slash) : String());
    archive = zipOpen64(path.c_str(), mode);
  }
  return archive ? new ZipWriter(archive) : nullptr;
}

bool ZipWriter::CreateFileInZip(const String& name, int level) {
  // minizip finds a bad level only after writing the entry's header, and then leaks its record.
  if (!m_pArchive || level < Z_DEFAULT_COMPRESSION || level > Z_BEST_COMPRESSION) return false;
  zip_fileinfo info;
  std::memset(&info, 0, sizeof(info));
  int method = level == 0 ? 0 : Z_DEFLATED;
  return zipOpenNewFileInZip(m_pArchive, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method,
                             level) == ZIP_OK;
}

int ZipWriter::WriteData(const void* data, int n) {
  if (!m_pArchive || n < 0 || (!data && n > 0)) return ZIP_PARAMERROR;
  return zipWriteInFileInZip(m_pArchive, data, static_cast<unsigned>(n));
}

}  // namespace gm
