#pragma once
// Where the game's packaged files are found. On the phone this was the application package; here the
// package is a plain folder (the launcher points it at assets/). Writable files live elsewhere.

#include <string>
#include <vector>

namespace engine {

class FileUtils {
 public:
  static FileUtils* getInstance();

  // The package folder; relative names and search paths resolve under it. Default ".".
  void setPackageRoot(const std::string& root);
  const std::string& getPackageRoot() const { return m_packageRoot; }

  // Sub-folders of the package tried before the package root itself, in order (e.g. "iphone").
  // An absolute search path is used as it is.
  void setSearchPaths(const std::vector<std::string>& paths);
  void addSearchPath(const std::string& path);
  const std::vector<std::string>& getSearchPaths() const { return m_searchPaths; }

  // Folder for files the game writes (user defaults, saves). Kept without a trailing slash. Default ".".
  void setWritablePath(const std::string& path);
  const std::string& getWritablePath() const { return m_writablePath; }

  // Absolute names come back as they are; otherwise the first regular file found under the search
  // paths, then under the package root. Empty when there is none.
  std::string fullPathForFilename(const std::string& name) const;
  bool isFileExist(const std::string& name) const;

  // Reads the whole file that fullPathForFilename finds; false (and out emptied) when there is none or
  // it cannot be read.
  bool getFileData(const std::string& name, std::string* out) const;
  std::vector<unsigned char> getFileData(const std::string& name) const;

  static bool isAbsolutePath(const std::string& path) { return !path.empty() && path[0] == '/'; }
  // The folder part of a path with its trailing "/", empty for a bare name: files name their
  // pictures and pages relative to themselves.
  static std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  }

  // Back to the defaults: root ".", no search paths, writable ".". For tests and the launcher.
  void reset();

 private:
  FileUtils() { reset(); }
  FileUtils(const FileUtils&) = delete;
  FileUtils& operator=(const FileUtils&) = delete;

  std::string m_packageRoot;
  std::vector<std::string> m_searchPaths;
  std::string m_writablePath;
};

}  // namespace engine
