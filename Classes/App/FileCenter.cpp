#include "Classes/App/FileCenter.h"

#include <cstdio>

#include "core/gmArchive.h"
#include "core/gmPathCheck.h"
#include "engine/log/Log.h"
#include "engine/storage/FileUtils.h"

FileCenter::String FileCenter::GetFullPath(const String& name) {
  if (name.empty()) return String();
  return String(engine::FileUtils::getInstance()->fullPathForFilename(name.c_str()).c_str());
}

bool FileCenter::isFileExitOnSD(const String& name) {
  if (name.empty()) {
    LOGI("open file fail : filename empty");
    return false;
  }
  String full = gm::Archive::GetFullWritePath(name);
  FILE* file = std::fopen(full.c_str(), "rb");
  if (!file) {
    LOGI("open file fail OpenFileOnSDOnly : %s", full.c_str());
    return false;
  }
  std::fclose(file);
  return true;
}

bool FileCenter::isFileExitInternal(const String& name) {
  String full = GetFullPath(name);
  LOGI("check isFileExitInternal : %s", full.c_str());
  return !full.empty() && engine::FileUtils::getInstance()->isFileExist(full.c_str());
}

bool FileCenter::createNewFileOnSD(const String& name) {
  return createNewFileOnSD(name, nullptr, 0);
}

bool FileCenter::createNewFileOnSD(const String& name, const void* bytes, int length) {
  if (!gm::IsSafeRelativePath(name.c_str())) {
    LOGI("refused file name : %s", name.c_str());
    return false;
  }
  if (length < 0 || (length > 0 && !bytes)) return false;
  gm::FileWriter* writer = gm::FileWriter::OpenWriteFile(name, true);
  if (!writer) return false;
  if (length > 0) writer->WriteData(bytes, length);
  bool written = writer->Close();
  delete writer;
  return written;
}

void FileCenter::loadSettingOrCreateOne(gm::Setting& setting, const String& name) {
  engine::log::EngineLog("--- loadSettingOrCreateOne %s", name.c_str());
  if (isFileExitOnSD(name)) {
    engine::log::EngineLog("--- on sd");
    setting.LoadSetting(name);
  } else if (isFileExitInternal(name)) {
    engine::log::EngineLog("--- on inter");
    // Loaded by its name, so the store saves to that name under the writable root. Loaded by the
    // package's full path it would save back into the package, which the next start reads as
    // shipped (or cannot be written at all).
    setting.LoadSetting(name);
  } else {
    engine::log::EngineLog("--- not on sd and inter");
  }
  // An empty file stands in only for one that is missing: a broken one keeps what it holds.
  if (!setting.IsValid() && !setting.IsBroken() && createNewFileOnSD(name)) setting.LoadSetting(name);
}

gm::FileReader* FileCenter::openFileReader_OnSDorInternal(const String& name) {
  gm::FileReader* reader = gm::FileReader::OpenFileOnSDOnly(name);
  return reader ? reader : gm::FileReader::OpenReadFile(GetFullPath(name));
}

gm::FileReader* FileCenter::openFileReader(const String& name, bool packaged) {
  return packaged ? gm::FileReader::OpenReadFile(GetFullPath(name)) : gm::FileReader::OpenFileOnSDOnly(name);
}
