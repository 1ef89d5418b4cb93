#pragma once
// Small helpers shared by the tests: scratch folders and the repository's fixtures.

#include <string>

namespace testsupport {

// A fresh folder under /tmp, removed with everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return m_path; }
  // path() + "/" + name
  std::string file(const std::string& name) const;

 private:
  std::string m_path;
};

// Absolute path of a file in the source tree, e.g. SourcePath("tests/fixtures/x.png").
std::string SourcePath(const std::string& relative);

std::string ReadFile(const std::string& path);
// Writes the bytes, making the missing parent folders.
bool WriteFile(const std::string& path, const std::string& bytes);
bool FileExists(const std::string& path);

}  // namespace testsupport
