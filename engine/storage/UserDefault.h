#pragma once
// The small persistent key/value store the game keeps its counters in (advert requests, the daily
// gift). Values are ints. Every set goes straight to disk: the file is written as a temporary
// file and renamed over the old one, so a crash leaves either the old or the new file, never half.
//
// The file "UserDefault.txt" sits under FileUtils' writable path; its format is in docs/formats.md.

#include <map>
#include <string>

namespace engine {

class UserDefault {
 public:
  static UserDefault* getInstance();
  // Drops the instance; the next getInstance() reads the file again.
  static void destroyInstance();

  int getIntegerForKey(const std::string& key, int defaultValue = 0);
  // Stores and writes the file. An empty key, or one holding a line break, is refused and logged.
  void setIntegerForKey(const std::string& key, int value);
  // Writes the file now; false (and a log line) when it cannot be written.
  bool flush();

  // Full name of the file.
  std::string getFilePath() const;

  static const char* const kFileName;

 private:
  UserDefault();
  UserDefault(const UserDefault&) = delete;
  UserDefault& operator=(const UserDefault&) = delete;

  void load();

  std::string m_path;
  std::map<std::string, int> m_values;
};

}  // namespace engine
