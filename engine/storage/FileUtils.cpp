/*
 * Resolves file names against the search paths and the package root, and reads whole files. Both
 * getFileData forms and isFileExist go through fullPathForFilename, so they agree on which file a
 * name means. Nothing is cached, so changed paths take effect at the next call.
 */
#include "engine/storage/FileUtils.h"

#include <sys/stat.h>

#include <cstdio>

namespace engine {

namespace {

std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string Join(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  // An empty search path relies on this case: root "assets" joined with "" is "assets/", which
  // then gives "assets/a.png".
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

bool IsRegularFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

FileUtils* FileUtils::getInstance() {
  static FileUtils instance;
  return &instance;
}

void FileUtils::reset() {
  m_packageRoot = ".";
  m_searchPaths.clear();
  m_writablePath = ".";
}

void FileUtils::setPackageRoot(const std::string& root) {
  // A root of "/" keeps its slash, while "assets//" becomes "assets".
  m_packageRoot = root.empty() ? "." : WithoutTrailingSlash(root);
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
  m_searchPaths.clear();
  for (const std::string& p : paths) addSearchPath(p);
}

void FileUtils::addSearchPath(const std::string& path) {
  m_searchPaths.push_back(WithoutTrailingSlash(path));
}

void FileUtils::setWritablePath(const std::string& path) {
  m_writablePath = path.empty() ? "." : WithoutTrailingSlash(path);
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
  if (name.empty()) return std::string();
  if (isAbsolutePath(name)) return name;
  for (const std::string& search : m_searchPaths) {
    // With root "assets" and search path "iphone", "a.png" is tried as "assets/iphone/a.png"
    // before "assets/a.png".
    std::string folder = isAbsolutePath(search) ? search : Join(m_packageRoot, search);
    std::string candidate = Join(folder, name);
    if (IsRegularFile(candidate)) return candidate;
  }
  std::string candidate = Join(m_packageRoot, name);
  if (IsRegularFile(candidate)) return candidate;
  return std::string();
}

bool FileUtils::isFileExist(const std::string& name) const {
  std::string path = fullPathForFilename(name);
  // Absolute names come back unchecked, so the file test is needed here.
  return !path.empty() && IsRegularFile(path);
}

bool FileUtils::getFileData(const std::string& name, std::string* out) const {
  if (!out) return false;
  out->clear();
  std::string path = fullPathForFilename(name);
  if (path.empty()) return false;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  char chunk[16384];
  bool ok = true;
  for (;;) {
    size_t n = std::fread(chunk, 1, sizeof chunk, f);
    out->append(chunk, n);
    // A short read means end of file or an error, and ferror tells which. A 40000-byte file takes
    // reads of 16384, 16384 and 7232.
    if (n < sizeof chunk) {
      ok = !std::ferror(f);
      break;
    }
  }
  std::fclose(f);
  if (!ok) out->clear();
  return ok;
}

std::vector<unsigned char> FileUtils::getFileData(const std::string& name) const {
  std::string bytes;
  // An empty file and a failure both give an empty vector; the other overload tells them apart.
  if (!getFileData(name, &bytes)) return {};
  return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

}  // namespace engine
