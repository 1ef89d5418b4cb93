#pragma once
// Where a data file is read from: the writable copy on the device first (a download, a saved file),
// else the one packaged with the game. Also creates files on writable storage.

#include "core/gmFile.h"
#include "core/gmSetting.h"
#include "core/gmString.h"

class FileCenter {
 public:
  typedef gm::TStringBase<char> String;

  FileCenter() {}

  // The engine's full path of a packaged file; empty when there is none.
  static String GetFullPath(const String& name);
  // True when the file under the writable root opens for reading.
  static bool isFileExitOnSD(const String& name);
  // True when the engine finds the file among the packaged ones.
  static bool isFileExitInternal(const String& name);
  // Creates (or empties) the file under the writable root; true when it was written. The name must be
  // a plain relative one: it may come from a server.
  static bool createNewFileOnSD(const String& name);
  // Replaces the file under the writable root with the bytes; the old file stays when that fails.
  static bool createNewFileOnSD(const String& name, const void* bytes, int length);
  // Loads the store from the writable copy, else the packaged one; when there is neither, creates an
  // empty writable file and loads that. A file that is there but broken is never replaced.
  static void loadSettingOrCreateOne(gm::Setting& setting, const String& name);
  // The writable copy, else the packaged file; null when neither exists. The caller deletes it.
  static gm::FileReader* openFileReader_OnSDorInternal(const String& name);
  // The packaged file only (packaged true) or the writable copy only.
  static gm::FileReader* openFileReader(const String& name, bool packaged);
};
