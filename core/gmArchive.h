#pragma once
// Where the game's files live: the resource root (read), the writable root (settings, saves,
// downloads) and the asset root with its sub-folder (last fallback for reading), plus the few
// file-system operations the game needs.

#include <cstddef>  // before gmArray.h, which uses size_t

#include "core/gmArray.h"
#include "core/gmString.h"

namespace gm {

class Archive {
 public:
  typedef TStringBase<char> String;
  typedef TArray<TStringBase<char>, true, true, 8> StringArray;

  // The path is the resource root directly followed by name (no separator added).
  explicit Archive(const String& name);
  virtual ~Archive();

  virtual const String& GetPath() const;
  virtual bool IsDirExist() const;
  // Every entry that is neither a directory nor a symbolic link; name is not used.
  virtual StringArray ListFiles(const String& name);
  virtual StringArray ListDirs();
  virtual bool Delete();

  // Roots. While the same-read/write switch is on the writable root follows the resource root.
  static void SetResourceRootPath(const String& path);
  static void SetResourceWriteablePath(const String& path);
  static void SetResourceSameReadWritePath(bool same);
  static bool GetResourceSameReadWritePath();
  static void SetAssetRootPath(const String& root, const String& subFolder);
  static const String& GetResourceRootPath();
  static const String& GetResourceWriteablePath();
  static const String& GetAssetRootPath();
  static const String& GetAssetRootPathPre();
  // True unless the path starts with "/".
  static bool IsRelativePath(const String& path);

  // Relative names go under the writable root; absolute ones under the resource root move to it.
  static String GetFullWritePath(const String& name);
  // Relative names: under the resource root when the file is there, else under the asset root.
  // Absolute ones under the writable root move to the resource root.
  static String GetFullReadPath(const String& name);

  static bool IsFileExist(const String& name);
  static bool IsWriteFileExit(const String& name);
  static bool IsDirExist(const String& name);
  static bool IsWriteDirExist(const String& name);
  // Removes a file, or an empty directory, at the full write path.
  static bool Delete(const String& name);
  // Renames between full write paths, replacing an existing target.
  static bool Rename(const String& from, const String& to);
  // Creates the full write path with every missing parent.
  static bool CreateDir(const String& name);
  // Creates path (already resolved) and its missing parents with mode 0775.
  static bool _RecurMkDir(const String& path);

  // Back to the start-up roots; for tests.
  static void ResetRoots();

 private:
  StringArray List(bool dirs) const;

  String m_path;

  static String ms_szResourceRootPath;
  static String ms_szResourceWriteablePath;
  static String ms_szAssetRootPath;
  static String ms_szAssetRootPathPre;
  static bool ms_bResourceReadWritePath;
};

}  // namespace gm
