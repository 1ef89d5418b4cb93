/*
 * Gives tests scratch folders, paths into the source tree and whole-file reads and writes. TempDir
 * makes its folder on construction and deletes it on destruction; the other functions keep no
 * state.
 */
#include "support/TestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace testsupport {

TempDir::TempDir() {
  std::string templ = (fs::temp_directory_path() / "tolvane-test-XXXXXX").string();
  // mkdtemp overwrites the six X's in place, so it needs a writable buffer, and templ afterwards
  // holds the real path.
  if (!mkdtemp(&templ[0])) throw std::runtime_error("mkdtemp failed");
  m_path = templ;
}

TempDir::~TempDir() {
  std::error_code ec;
  // A test may have made a folder read-only; give the owner its rights back first.
  for (auto it = fs::recursive_directory_iterator(m_path, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    // Rights are added before the iterator steps, because the step is what opens this folder to go
    // into it.
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(m_path, ec);
}

std::string TempDir::file(const std::string& name) const {
  return m_path + "/" + name;
}

std::string SourcePath(const std::string& relative) {
  const char* root = std::getenv("TOLVANE_SOURCE_DIR");
  std::string base = root ? root : TOLVANE_SOURCE_DIR_DEFAULT;
  return base + "/" + relative;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  // A file that cannot be opened gives an empty string, not an error.
  out << in.rdbuf();
  return out.str();
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::error_code ec;
  fs::path p(path);
  if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

bool FileExists(const std::string& path) {
  return fs::exists(path);
}

}  // namespace testsupport
