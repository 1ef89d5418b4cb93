/*
 * Stores integers by key in a text file under the writable path. The first getInstance reads the
 * file into memory; lookups then use memory alone, and each accepted set rewrites the whole file
 * through a temporary one. After a header line, each entry is a line of value, tab and key. The
 * path is fixed when the instance is made, so the writable path must be set before the first
 * getInstance.
 */
#include "UserDefault.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include "FileUtils.h"
#include "engine/log/Log.h"

namespace engine {

const char* const UserDefault::kFileName = "UserDefault.txt";

namespace {

const char* const kHeader = "tolvane-userdefault 1";

std::unique_ptr<UserDefault>& Instance() {
  static std::unique_ptr<UserDefault> s;
  return s;
}

// Whole decimal int with nothing else on it.
bool ParseInt(const std::string& text, int* out) {
  // Needed because strtol reads empty text as 0 without an error.
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 10);
  // long can be wider than int, so 3000000000 may pass strtol and is refused by the range test.
  if (errno != 0 || *end != '\0' || v < INT_MIN || v > INT_MAX) return false;
  *out = static_cast<int>(v);
  return true;
}

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    // write may take only part of the bytes; the loop continues from there and repeats an
    // interrupted call.
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Writes path.tmp, syncs it and renames it over path.
bool ReplaceFile(const std::string& path, const std::string& bytes) {
  std::string tmp = path + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  // Synced before the rename, so a failed write leaves the old file in place.
  bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  // close stands first so that the descriptor is closed even after a failed write.
  ok = ::close(fd) == 0 && ok;
  if (ok) ok = ::rename(tmp.c_str(), path.c_str()) == 0;
  if (!ok) {
    int saved = errno;
    ::unlink(tmp.c_str());
    // unlink may change errno, which flush still has to print.
    errno = saved;
  }
  return ok;
}

}  // namespace

UserDefault* UserDefault::getInstance() {
  std::unique_ptr<UserDefault>& s = Instance();
  if (!s) {
    s.reset(new UserDefault());
    s->load();
  }
  return s.get();
}

void UserDefault::destroyInstance() {
  // The next getInstance builds a new object, which takes the current writable path and reads the
  // file again.
  Instance().reset();
}

UserDefault::UserDefault() : m_path(getFilePath()) {}

std::string UserDefault::getFilePath() const {
  return FileUtils::getInstance()->getWritablePath() + "/" + kFileName;
}

void UserDefault::load() {
  std::ifstream in(m_path, std::ios::binary);
  if (!in) return;  // first run: nothing stored yet
  std::string line;
  if (!std::getline(in, line) || line != kHeader) {
    engine::log::EngineLog("UserDefault: %s is not a user-defaults file, starting empty", m_path.c_str());
    return;
  }
  int bad = 0;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    // Split at the first tab, so a key may itself contain tabs.
    size_t tab = line.find('\t');
    int value = 0;
    if (tab == std::string::npos || tab + 1 == line.size() || !ParseInt(line.substr(0, tab), &value)) {
      ++bad;
      continue;
    }
    m_values[line.substr(tab + 1)] = value;
  }
  if (bad > 0) engine::log::EngineLog("UserDefault: skipped %d bad lines in %s", bad, m_path.c_str());
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
  auto it = m_values.find(key);
  return it == m_values.end() ? defaultValue : it->second;
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
  // A line break would split the entry in two, and load rejects an empty key.
  if (key.empty() || key.find_first_of("\r\n") != std::string::npos) {
    engine::log::EngineLog("UserDefault: refused key \"%s\"", key.c_str());
    return;
  }
  m_values[key] = value;
  // If the write fails, flush logs it and the new value stays in memory.
  flush();
}

bool UserDefault::flush() {
  std::ostringstream out;
  out << kHeader << '\n';
  for (const auto& kv : m_values) out << kv.second << '\t' << kv.first << '\n';
  if (ReplaceFile(m_path, out.str())) return true;
  engine::log::EngineLog("UserDefault: cannot write %s: %s", m_path.c_str(), std::strerror(errno));
  return false;
}

}  // namespace engine
