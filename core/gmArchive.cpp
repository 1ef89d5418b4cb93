/*
 * Maps game file names to real paths and runs file-system checks and changes on them. The static
 * roots are shared by the whole class; GetFullWritePath and GetFullReadPath build a path from
 * them, and the static existence, delete, rename and create calls go through these two. An Archive
 * object adds a path of its own, which List reads directly. Set the roots before building objects
 * or resolving names, since each result uses the roots of that moment.
 */
#include "core/gmArchive.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "engine/log/Log.h"

namespace gm {

Archive::String Archive::ms_szResourceRootPath(".");
Archive::String Archive::ms_szResourceWriteablePath(".");
Archive::String Archive::ms_szAssetRootPath;
Archive::String Archive::ms_szAssetRootPathPre;
bool Archive::ms_bResourceReadWritePath = true;

namespace {

typedef TStringBase<char> String;

bool StatIsDir(const char* path) {
  struct stat st;
  return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// Opens for reading, as the game always probed; a folder does not count as a file.
bool OpensAsFile(const char* path) {
  FILE* f = std::fopen(path, "rb");
  if (!f) return false;
  struct stat st;
  // fstat asks about the open handle, so the answer belongs to the very file that was opened.
  bool isFile = fstat(fileno(f), &st) == 0 && !S_ISDIR(st.st_mode);
  std::fclose(f);
  return isFile;
}

bool OpensForReading(const char* path) {
  FILE* f = std::fopen(path, "rb");
  if (!f) return false;
  std::fclose(f);
  return true;
}

// Length of root without trailing slashes, so "/r/" and "/r" match the same paths.
int RootLength(const String& root) {
  int n = root.length();
  while (n > 0 && root[n - 1] == '/') --n;
  return n;
}

// Length of root when path lies under it (at a whole path component), else -1.
int UnderRoot(const String& path, const String& root) {
  // With root "/r/" n is 2: "/r/a" and "/r" both give 2, while "/rx/a" gives -1 because the
  // character after the root is not a slash.
  int n = RootLength(root);
  if (path.length() < n || gmMemCmp(path.c_str(), root.c_str(), static_cast<size_t>(n)) != 0) return -1;
  if (path.length() > n && path[n] != '/') return -1;
  return n;
}

// When path lies under from (at a whole path component), puts it under to instead. With one root
// inside the other, a path under the inner one belongs to it: a writable path inside the resource
// root is not moved a second time.
String MoveRoot(const String& path, const String& from, const String& to) {
  int n = UnderRoot(path, from);
  // With from "/r" and to "/r/w", "/r/a" becomes "/r/w/a", while "/r/w/a" matches the inner root
  // with 4 > 2 and comes back unchanged.
  if (n < 0 || UnderRoot(path, to) > n) return path;
  String moved(path);
  moved.replacePrefix(n, String(to.c_str(), RootLength(to)));
  return moved;
}

void LogNoDir(const String& name) {
  LOGI("-----------------%s Archive::IsExisit false------------------\n", name.c_str());
}

}  // namespace

// m_path is fixed here; changing the resource root later does not move it.
Archive::Archive(const String& name) : m_path(ms_szResourceRootPath + name) {}

Archive::~Archive() {}

const Archive::String& Archive::GetPath() const {
  return m_path;
}

bool Archive::IsDirExist() const {
  return IsDirExist(m_path);
}

bool Archive::Delete() {
  return Delete(m_path);
}

Archive::StringArray Archive::ListFiles(const String&) {
  return List(false);
}

Archive::StringArray Archive::ListDirs() {
  return List(true);
}

Archive::StringArray Archive::List(bool dirs) const {
  StringArray names;
  DIR* dir = opendir(m_path.c_str());
  // A folder that cannot be opened gives the same empty list as a folder without entries.
  if (!dir) return names;
  while (dirent* entry = readdir(dir)) {
    const char* n = entry->d_name;
    if ((n[0] == '.' && n[1] == 0) || (n[0] == '.' && n[1] == '.' && n[2] == 0)) continue;
    bool isDir = entry->d_type == DT_DIR;
    bool isLink = entry->d_type == DT_LNK;
    // Some file systems do not report the type, so it is looked up per entry. lstat does not
    // follow links, which keeps a link to a folder out of both lists, just as DT_LNK does.
    if (entry->d_type == DT_UNKNOWN) {
      struct stat st;
      String full = m_path + "/" + n;
      if (lstat(full.c_str(), &st) != 0) continue;
      isDir = S_ISDIR(st.st_mode);
      isLink = S_ISLNK(st.st_mode);
    }
    if (dirs ? isDir : (!isDir && !isLink)) names.push_back(String(n));
  }
  closedir(dir);
  return names;
}

void Archive::SetResourceRootPath(const String& path) {
  ms_szResourceRootPath = path;
  if (ms_bResourceReadWritePath) ms_szResourceWriteablePath = path;
}

void Archive::SetResourceWriteablePath(const String& path) {
  // Ignored while the same-read/write switch is on, so SetResourceSameReadWritePath(false) has to
  // come first.
  if (!ms_bResourceReadWritePath) ms_szResourceWriteablePath = path;
}

void Archive::SetResourceSameReadWritePath(bool same) {
  // Changes no path by itself: after switching on, the writable root follows at the next
  // SetResourceRootPath.
  ms_bResourceReadWritePath = same;
}

bool Archive::GetResourceSameReadWritePath() {
  return ms_bResourceReadWritePath;
}

void Archive::SetAssetRootPath(const String& root, const String& subFolder) {
  ms_szAssetRootPath = root;
  ms_szAssetRootPathPre = subFolder;
  LOGI("-----------------SetAssetRootPath:%s------------------", root.c_str());
}

const Archive::String& Archive::GetResourceRootPath() {
  return ms_szResourceRootPath;
}
const Archive::String& Archive::GetResourceWriteablePath() {
  return ms_szResourceWriteablePath;
}
const Archive::String& Archive::GetAssetRootPath() {
  return ms_szAssetRootPath;
}
const Archive::String& Archive::GetAssetRootPathPre() {
  return ms_szAssetRootPathPre;
}

void Archive::ResetRoots() {
  ms_szResourceRootPath = ".";
  ms_szResourceWriteablePath = ".";
  ms_szAssetRootPath = String();
  ms_szAssetRootPathPre = String();
  ms_bResourceReadWritePath = true;
}

bool Archive::IsRelativePath(const String& path) {
  return path[0] != '/';
}

Archive::String Archive::GetFullWritePath(const String& name) {
  if (IsRelativePath(name)) return ms_szResourceWriteablePath + "/" + name;
  // An empty resource root would match every absolute path with length 0, and paths outside the
  // writable root would get that root put in front of them.
  if (ms_szResourceRootPath == ms_szResourceWriteablePath || ms_szResourceRootPath.empty()) return name;
  return MoveRoot(name, ms_szResourceRootPath, ms_szResourceWriteablePath);
}

Archive::String Archive::GetFullReadPath(const String& name) {
  if (IsRelativePath(name)) {
    String inResources = ms_szResourceRootPath + "/" + name;
    // A folder opens for reading too, so a relative folder name is also found here. The asset path
    // below is returned without a check, so nothing may exist there.
    if (OpensForReading(inResources.c_str())) return inResources;
    return ms_szAssetRootPath + "/" + ms_szAssetRootPathPre + "/" + name;
  }
  if (ms_szResourceRootPath == ms_szResourceWriteablePath || ms_szResourceWriteablePath.empty()) return name;
  return MoveRoot(name, ms_szResourceWriteablePath, ms_szResourceRootPath);
}

bool Archive::IsFileExist(const String& name) {
  if (name.empty()) return false;
  return OpensAsFile(GetFullWritePath(name).c_str()) || OpensAsFile(GetFullReadPath(name).c_str());
}

bool Archive::IsWriteFileExit(const String& name) {
  if (name.empty()) return false;
  return OpensAsFile(GetFullWritePath(name).c_str());
}

bool Archive::IsDirExist(const String& name) {
  if (name.empty()) return false;
  if (StatIsDir(GetFullWritePath(name).c_str()) || StatIsDir(GetFullReadPath(name).c_str())) return true;
  LogNoDir(name);
  return false;
}

bool Archive::IsWriteDirExist(const String& name) {
  if (StatIsDir(GetFullWritePath(name).c_str())) return true;
  LogNoDir(name);
  return false;
}

bool Archive::Delete(const String& name) {
  if (name.empty()) return false;
  String path = GetFullWritePath(name);
  struct stat st;
  // lstat looks at the link itself, so a link to a folder is removed with unlink and its target
  // stays.
  if (lstat(path.c_str(), &st) != 0) return false;
  // rmdir refuses a folder that still has entries, and the result is then false.
  if (S_ISDIR(st.st_mode)) return rmdir(path.c_str()) == 0;
  return unlink(path.c_str()) == 0;
}

bool Archive::Rename(const String& from, const String& to) {
  return std::rename(GetFullWritePath(from).c_str(), GetFullWritePath(to).c_str()) == 0;
}

bool Archive::CreateDir(const String& name) {
  return _RecurMkDir(GetFullWritePath(name));
}

bool Archive::_RecurMkDir(const String& path) {
  // The path is already resolved: test and create it as it stands.
  int end = path.length();
  while (end > 1 && path[end - 1] == '/') --end;
  String dir(path.c_str(), end);
  if (StatIsDir(dir.c_str())) return true;
  int slash = dir.rfind('/');
  // A single relative name has no parent part to build on, so it is refused unless the folder
  // already exists.
  if (slash < 0) return false;
  // Parents are made first, back to the nearest one that exists. For "/w/a/b/" with only "/w"
  // present, the inner call makes "/w/a" and this one then makes "/w/a/b".
  String parent(dir.c_str(), slash);
  // An empty parent is the file-system root, which always exists.
  if (!parent.empty() && !StatIsDir(parent.c_str()) && !_RecurMkDir(parent)) return false;
  if (mkdir(dir.c_str(), 0775) == 0) return true;
  // Someone else may have made it in the meantime.
  return errno == EEXIST && StatIsDir(dir.c_str());
}

}  // namespace gm
