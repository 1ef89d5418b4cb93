#pragma once
// Scratch space for fuzz targets whose parsers read files: each input is written to a real file,
// in RAM when there is a RAM folder (on a disk, saving would be most of the run). What is made here
// is removed when the target exits.

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace testsupport {

namespace fuzzscratch {
inline std::vector<std::string>& Made() {
  static std::vector<std::string> made;
  return made;
}
inline void RemoveMade() {
  std::error_code error;
  for (const std::string& path : Made()) std::filesystem::remove_all(path, error);
}
inline std::vector<std::string> Parents() {
  const char* tmp = std::getenv("TMPDIR");
  return {"/dev/shm", tmp && *tmp ? tmp : "/tmp"};
}
inline void Keep(const std::string& path) {
  if (Made().empty()) std::atexit(RemoveMade);
  Made().push_back(path);
}
}  // namespace fuzzscratch

// A new empty folder, tolvane-NAME-fuzz-XXXXXX; aborts when none can be made.
inline std::string FuzzScratchFolder(const char* name) {
  for (const std::string& parent : fuzzscratch::Parents()) {
    std::string pattern = parent + "/tolvane-" + name + "-fuzz-XXXXXX";
    if (!mkdtemp(&pattern[0])) continue;
    fuzzscratch::Keep(pattern);
    return pattern;
  }
  std::abort();
}

// A new empty file, tolvane-NAME-fuzz-XXXXXX; aborts when none can be made.
inline std::string FuzzScratchFile(const char* name) {
  for (const std::string& parent : fuzzscratch::Parents()) {
    std::string pattern = parent + "/tolvane-" + name + "-fuzz-XXXXXX";
    const int fd = mkstemp(&pattern[0]);
    if (fd < 0) continue;
    close(fd);
    fuzzscratch::Keep(pattern);
    return pattern;
  }
  std::abort();
}

// The input as the file's whole content; aborts when it cannot be written.
inline void WriteFuzzInput(const std::string& path, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size && std::fwrite(data, 1, size, f) != size) std::abort();
  if (std::fclose(f) != 0) std::abort();
}

}  // namespace testsupport
